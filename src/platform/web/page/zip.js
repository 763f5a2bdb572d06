// Download all: the lists folder as one .zip of stored (uncompressed)
// files, which every unzip reads; a list file is 4224 bytes, so packing
// would save the pupil nothing worth a library.
'use strict';

const leximoraZip = (() => {
  const CRC_TABLE = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });
  const crc32 = bytes => {
    let c = 0xFFFFFFFF;
    for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };

  // files: a Map (or [name, bytes] pairs) of names in ASCII and their bytes;
  // when: the files' time. Returns the archive's bytes.
  return (files, when = new Date()) => {
    const time = when.getHours() << 11 | when.getMinutes() << 5 | when.getSeconds() >> 1;
    const date = Math.max(when.getFullYear() - 1980, 0) << 9 | (when.getMonth() + 1) << 5 | when.getDate();
    const entries = [...files].map(([name, bytes]) => ({name: new TextEncoder().encode(name), bytes, crc: crc32(bytes)}));
    const size = entries.reduce((n, e) => n + 30 + e.name.length + e.bytes.length + 46 + e.name.length, 22);
    const out = new Uint8Array(size);
    const view = new DataView(out.buffer);
    let at = 0;
    const u16 = value => { view.setUint16(at, value, true); at += 2; };
    const u32 = value => { view.setUint32(at, value, true); at += 4; };
    const put = bytes => { out.set(bytes, at); at += bytes.length; };
    // Version 1.0, no flags, stored, time, date, CRC, sizes, name length.
    const common = e => { u16(10); u16(0); u16(0); u16(time); u16(date); u32(e.crc); u32(e.bytes.length);
      u32(e.bytes.length); u16(e.name.length); };
    for (const e of entries) {
      e.offset = at;
      u32(0x04034B50); common(e); u16(0); put(e.name); put(e.bytes);
    }
    const directory = at;
    for (const e of entries) {
      u32(0x02014B50); u16(10); common(e); u16(0); u16(0); u16(0); u16(0); u32(0); u32(e.offset); put(e.name);
    }
    const directorySize = at - directory;
    u32(0x06054B50); u16(0); u16(0); u16(entries.length); u16(entries.length); u32(directorySize); u32(directory);
    u16(0);
    return out;
  };
})();
