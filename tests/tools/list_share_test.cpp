// Giving lists to a class from the list tool: a link decoded by Python's own
// base64 and zlib (not by our code) carries the list file byte for byte,
// its QR code reads back through zbarimg as the same link, and publish
// writes a class folder whose index Python's json and hashlib confirm.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "lists/word_list.h"
#include "tools/command.h"

namespace lex::test {
namespace {

// The build passes the folder of sample lists in as a macro. The tests read the samples from there
// and write their own files into the fixture's temporary folder.
const fs::path kExamples = LEXIMORA_EXAMPLES_DIR;
// The base that linkOf uses unless told otherwise. It holds no # of its own, so a link made from
// it starts with exactly this text followed by "#list=".
const std::string kSchool = "https://school.example/leximora/";

// Reads a link as the page does: the address, and from the fragment the
// list file (written to argv[1]) and the name.
constexpr const char* kLinkDecoder = R"(
import base64, sys, urllib.parse, zlib
link = sys.stdin.read().rstrip('\n')
address, fragment = link.split('#', 1)
fields = urllib.parse.parse_qs(fragment, strict_parsing=True)
data = fields['list'][0]
stream = base64.b64decode(data + '=' * (-len(data) % 4), altchars=b'-_', validate=True)
inflater = zlib.decompressobj(-15)
open(sys.argv[1], 'wb').write(inflater.decompress(stream))
assert inflater.eof and not inflater.unused_data
print(address)
print(fields['name'][0])
)";

// Each entry of a class folder's index, checked against its file.
constexpr const char* kIndexReader = R"(
import hashlib, json, os, sys
folder = sys.argv[1]
index = json.load(open(os.path.join(folder, 'index.json')))
assert index['format'] == 1
for entry in index['lists']:
    data = open(os.path.join(folder, entry['file']), 'rb').read()
    same = hashlib.sha256(data).hexdigest() == entry['sha256']
    print(entry['name'], entry['file'], entry['words'], 'digest ok' if same else 'digest wrong')
)";

// What kLinkDecoder recovers from one link. The address and the name come from its two printed
// lines, the file from the bytes it writes to disk; a part the script did not deliver stays empty.
struct DecodedLink {
    std::string address;
    std::string name;
    std::vector<uint8_t> file;
};

// A QR code's size in modules, and the version that size means.
int versionOfSize(int modules) {
    // The QR standard gives version 1 a side of 21 modules and adds 4 for each further version, so
    // 21 gives (21 - 17) / 4 = 1 and 177 gives 40. The size must come without the light border, as
    // svgToPnm returns it.
    return (modules - 17) / 4;
}

// Each test gets its own temporary folder, and the tool runs inside it. A bare name such as
// "solar.png" on the command line and at("solar.png") in the test therefore mean the same file.
class ListShare : public ::testing::Test {
protected:
    fs::path at(const std::string& name) const { return dir.path() / name; }
    // The default environment sets LEXIMORA_PAGE itself, so an address exported in the shell that
    // runs the tests does not end up in the links. A test that needs another environment passes
    // its own list.
    CommandResult tool(const std::vector<std::string>& args,
                       std::vector<std::pair<std::string, std::string>> environment = {
                           {"LEXIMORA_PAGE", ""}}) {
        return runListTool(args, {dir.path(), "", std::move(environment)});
    }
    // The link for the file, expecting success.
    std::string linkOf(const fs::path& file, const std::string& base = kSchool) {
        // The base is given on the command line, which wins over the environment and the built-in
        // address. Standard error must stay empty as well, so a link that comes with a warning
        // fails here.
        const CommandResult r = tool({"link", "--base", base, file.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(r.out.empty());
        EXPECT_EQ(r.out.back(), '\n');
        // The line break goes, so that the result can be compared directly with what zbarimg read
        // or handed on to decoded.
        return r.out.substr(0, r.out.size() - 1);
    }
    // The link reaches the script on standard input, with the line break that the script strips
    // again. The list's bytes come back through a file of their own, since standard output carries
    // the two text lines.
    DecodedLink decoded(const std::string& link) {
        const fs::path out = at("decoded.bin");
        const CommandResult r = runCommand({"python3", "-c", kLinkDecoder, out.string()},
                                           {dir.path(), link + "\n", {}});
        EXPECT_EQ(r.status, 0) << r.err;
        DecodedLink decoded;
        const size_t end = r.out.find('\n');
        decoded.address = r.out.substr(0, end);
        decoded.name = end == std::string::npos ? "" : r.out.substr(end + 1);
        if (!decoded.name.empty() && decoded.name.back() == '\n') decoded.name.pop_back();
        if (fs::exists(out)) decoded.file = readBytes(out);
        return decoded;
    }
    // What zbarimg reads in the picture.
    std::string scanned(const fs::path& picture) {
        // With --raw, zbarimg prints the decoded text without the kind of code in front. It exits
        // with an error when it finds no code, so the status check also catches an unreadable
        // picture.
        const CommandResult r = runCommand({"zbarimg", "--quiet", "--raw", picture.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }
    // The SVG's modules drawn into a greyscale PNM for zbarimg (which reads
    // no SVG); 0 when the SVG is not made of the tool's own rectangles.
    int svgToPnm(const fs::path& svg, const fs::path& pnm) {
        const std::string text = readText(svg);
        const std::string boxKey = "viewBox=\"0 0 ";
        // The blank in front matters: without it the search would also match the end of an
        // attribute such as id="...".
        const std::string pathKey = " d=\"";
        const size_t box = text.find(boxKey);
        const size_t path = text.find(pathKey);
        if (box == std::string::npos || path == std::string::npos) return 0;
        // atoi stops at the blank after the first size, so this is the width in modules, including
        // the light border around the code.
        const int modules = std::atoi(text.c_str() + box + boxKey.size());
        constexpr int kScale = 6;
        const int side = modules * kScale;
        // The picture starts all white and the runs below paint only the dark modules. With 29
        // modules at 6 pixels each, the side is 174 pixels and the buffer holds 30276 bytes.
        std::vector<uint8_t> grey(static_cast<size_t>(side * side), 255);
        // Only "Mx,yhWv1h-Wz", one for each run of dark modules.
        std::istringstream d(text.substr(
            path + pathKey.size(), text.find('"', path + pathKey.size()) - path - pathKey.size()));
        // One pass of the loop reads one run. "M4,5h7v1h-7z" gives x = 4, y = 5, width = 7, one =
        // 1 and back = -7: a box seven modules wide and one high, whose return stroke must undo
        // its width.
        char m = 0, comma = 0, h = 0, v = 0, h2 = 0, z = 0;
        int x = 0, y = 0, width = 0, one = 0, back = 0;
        while (d >> m >> x >> comma >> y >> h >> width >> v >> one >> h2 >> back >> z) {
            const bool run = m == 'M' && comma == ',' && h == 'h' && v == 'v' && one == 1 &&
                             h2 == 'h' && back == -width && z == 'z' && width > 0;
            // A run may end exactly at the right edge but not beyond it: with 29 modules, x = 25
            // and width = 4 passes, while width = 5 is refused. Any other path shape also gives 0,
            // so a change in how the tool draws is noticed.
            if (!run || x + width > modules || y >= modules) return 0;
            // Each module becomes a square of 6 by 6 pixels. The run at x = 4, y = 5 with width 7
            // darkens rows 30 to 35 and columns 24 to 65.
            for (int py = y * kScale; py < (y + 1) * kScale; ++py) {
                for (int px = x * kScale; px < (x + width) * kScale; ++px) {
                    grey[static_cast<size_t>(py * side + px)] = 0;
                }
            }
        }
        // A failed read ends the loop too, for instance a letter where a number belongs. If the
        // stream has not reached its end by then, the path held something other than runs and the
        // picture is not used.
        if (!d.eof()) return 0;
        std::ofstream out(pnm, std::ios::binary);
        // The header of a binary greyscale PNM: the format mark, width and height, and 255 as the
        // value of white. One byte per pixel follows directly, so the file is opened in binary
        // mode.
        out << "P5\n" << side << " " << side << "\n255\n";
        out.write(reinterpret_cast<const char*>(grey.data()),
                  static_cast<std::streamsize>(grey.size()));
        return modules - 8;  // without the quiet zone
    }
    TempDir dir;
};

TEST_F(ListShare, ALinkCarriesTheListFileByteForByte) {
    // Leftovers of an earlier list behind the words go along as they are.
    writeBytes(at("OLD.DTA"), listFileBytes(sampleEntries("PLANET", 3), 0xB1));
    // A raw # or & in the name would be taken for the start of the fragment or of its next field,
    // and a raw % for an escape. The name comes back whole only if the link encodes all three.
    writeBytes(at("A#B&C%D.DTA"), listFileBytes(sampleEntries("SIGN", 1)));
    const struct {
        fs::path file;
        std::string name;
    } cases[] = {
        {kExamples / "SOLAR.DTA", "SOLAR"},
        {kExamples / "COMPUTER.DTA", "COMPUTER"},
        {at("OLD.DTA"), "OLD"},
        {at("A#B&C%D.DTA"), "A#B&C%D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = linkOf(c.file);
        // rfind with start 0 can match only at the very beginning, so this tests for a prefix.
        EXPECT_EQ(link.rfind(kSchool + "#list=", 0), 0U) << link;
        // Nothing a mail program or a chat would break the link at.
        const std::string safe =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:/._~%#&=-";
        EXPECT_EQ(link.find_first_not_of(safe), std::string::npos) << link;
        const DecodedLink got = decoded(link);
        EXPECT_EQ(got.address, kSchool);
        EXPECT_EQ(got.name, c.name);
        // The comparison covers the whole file, including the bytes that no word uses, not just
        // the words and definitions.
        EXPECT_EQ(got.file, readBytes(c.file));
    }
}

// The order of precedence: --base wins over LEXIMORA_PAGE, which wins over the address built in.
// The last case also shows that a base with capitals, a port and a query is passed on unchanged.
TEST_F(ListShare, TheLinkGoesToTheAddressGiven) {
    const std::string solar = (kExamples / "SOLAR.DTA").string();
    const std::string builtIn = LEXIMORA_PAGE_ADDRESS;
    const std::string byEnvironment = "http://intranet/spelling/index.html";
    const struct {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string address;
    } cases[] = {
        {{"link", solar}, {{"LEXIMORA_PAGE", ""}}, builtIn},
        {{"link", solar}, {{"LEXIMORA_PAGE", byEnvironment}}, byEnvironment},
        {{"link", "--base", kSchool, solar}, {{"LEXIMORA_PAGE", byEnvironment}}, kSchool},
        {{"link", "--base=HTTPS://Host:8443/x?y=1", solar}, {}, "HTTPS://Host:8443/x?y=1"},
    };
    for (const auto& c : cases) {
        const CommandResult r = tool(c.args, c.environment);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind(c.address + "#list=", 0), 0U) << r.out;
    }
}

// Status 2 stands for a command line that makes no sense, including an address that cannot be
// used. Status 1 stands for a list file or picture name that the tool cannot work with.
TEST_F(ListShare, LinkRefusesWhatNoPageCouldOpen) {
    const std::string solar = (kExamples / "SOLAR.DTA").string();
    writeBytes(at("SHORT.DTA"), std::vector<uint8_t>(4000, ' '));
    // The content of these two copies is a good list, so a refusal can come only from the name:
    // one has the wrong ending, the other eleven characters before .DTA.
    writeBytes(at("solar.bin"), readBytes(solar));
    writeBytes(at("TOOLONGNAME.DTA"), readBytes(solar));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{"link", "--base", "ftp://host/", solar}, 2, "no page address"},
        {{"link", "--base", "https://host/#top", solar}, 2, "without a #"},
        {{"link", "--base", "https://host/a b", solar}, 2, "no page address"},
        {{"link", "--base", "https://", solar}, 2, "no page address"},
        {{"link", "--base"}, 2, "--base needs"},
        {{"link"}, 2, "link takes one list file"},
        {{"link", solar, solar}, 2, "link takes one list file"},
        {{"link", "--force", solar}, 2, "--force is for link with --qr"},
        {{"link", "--csv", solar}, 2, "unknown option '--csv'"},
        {{"link", "SHORT.DTA"}, 1, "SHORT.DTA"},
        {{"link", "solar.bin"}, 1, "1 to 8 characters and .DTA"},
        {{"link", "TOOLONGNAME.DTA"}, 1, "1 to 8 characters and .DTA"},
        {{"link", "MISSING.DTA"}, 1, "MISSING.DTA"},
        {{"link", "--qr", "code.txt", solar}, 1, "FILE.svg or FILE.png"},
    };
    for (const auto& c : cases) {
        const CommandResult r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(at("code.txt")));
}

TEST_F(ListShare, TheQrCodeReadsBackAsTheLink) {
    const fs::path solar = kExamples / "SOLAR.DTA";
    const std::string link = linkOf(solar, LEXIMORA_PAGE_ADDRESS);
    for (const std::string picture : {"solar.png", "solar.svg"}) {
        const CommandResult r =
            tool({"link", "--base", LEXIMORA_PAGE_ADDRESS, "--qr", picture, solar.string()});
        // The link goes to standard output with --qr just as without it, so asking for a picture
        // changes nothing for a caller who reads the link.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, link + "\n");
    }
    EXPECT_EQ(scanned(at("solar.png")), link);
    // The SVG takes a detour through a PNM, so the scan tests the shapes the tool drew. The size
    // returned here also gives the version reported below.
    const int modules = svgToPnm(at("solar.svg"), at("solar.pnm"));
    ASSERT_GT(modules, 0) << "the SVG is made of one path of module rectangles";
    EXPECT_EQ(scanned(at("solar.pnm")), link);
    std::cout << "SOLAR: link of " << link.size() << " characters, QR code version "
              << versionOfSize(modules) << "\n";
    // Besides the console line, the figures go into the test's XML report, where a change in link
    // length or code size can be followed from run to run.
    RecordProperty("solar_link_characters", static_cast<int>(link.size()));
    RecordProperty("solar_qr_version", versionOfSize(modules));

    // A picture there already is replaced only with --force.
    writeText(at("taken.png"), "a photo");
    CommandResult r = tool({"link", "--qr", "taken.png", solar.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_EQ(readText(at("taken.png")), "a photo");
    r = tool({"link", "--qr", "taken.png", "--force", solar.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // This run had no --base, so the picture is compared with the link printed by the same run and
    // not with the one made earlier.
    EXPECT_EQ(scanned(at("taken.png")), r.out.substr(0, r.out.size() - 1));
}

TEST_F(ListShare, TwentyWordsWithFullDefinitionsFitOneCode) {
    const fs::path text = fs::path(LEXIMORA_SOURCE_DIR) / "tests/tools/fixtures/weather.txt";
    ASSERT_EQ(tool({"import", text.string(), "WEATHER.DTA"}).status, 0);
    const std::vector<uint8_t> file = readBytes(at("WEATHER.DTA"));
    ListImage image{};
    // The copy relies on the import having written exactly as many bytes as an image holds.
    std::copy(file.begin(), file.end(), image.begin());
    const WordList list = fromImage(image);
    ASSERT_EQ(list.wordCount, 20);
    for (int i = 0; i < 20; ++i) {
        // Three lines, each of 53 to 60 characters.
        for (const int start : {0, 62, 124}) {
            const auto line = list.definitions[i].begin() + start;
            // The position counts from 0, so 52 is the 53rd character of the line.
            EXPECT_GE(std::string(line, line + 60).find_last_not_of(' '), 52U) << i;
        }
    }
    const std::string link = linkOf(at("WEATHER.DTA"), LEXIMORA_PAGE_ADDRESS);
    EXPECT_EQ(decoded(link).file, file);
    const CommandResult r = tool({"link", "--base", LEXIMORA_PAGE_ADDRESS, "--qr", "weather.svg",
                                  at("WEATHER.DTA").string()});
    std::cout << "Twenty words with full definitions: link of " << link.size() << " characters, ";
    // The reason is printed before the assertion ends the test, so the console line is complete
    // even when the code does not fit.
    if (r.status != 0) std::cout << "too long for one QR code: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const int modules = svgToPnm(at("weather.svg"), at("weather.pnm"));
    std::cout << "QR code version " << versionOfSize(modules) << "\n";
    RecordProperty("full_list_link_characters", static_cast<int>(link.size()));
    RecordProperty("full_list_qr_version", versionOfSize(modules));
    EXPECT_EQ(scanned(at("weather.pnm")), link);
}

TEST_F(ListShare, ALinkTooLongForOneCodeIsStillGiven) {
    // Noise behind the words, as an old list may leave: nothing to compress.
    std::vector<uint8_t> file = listFileBytes(sampleEntries("NOISE", 1));
    std::mt19937 random(7);
    // The noise starts among the definitions and stops before the two trailer bytes, leaving
    // count, lengths and words intact. Its 3622 bytes hardly compress and take about 4830
    // characters in base64, well over 2953. The fixed seed gives the same bytes in each run.
    for (size_t i = 600; i < 4222; ++i) file[i] = static_cast<uint8_t>(random());
    writeBytes(at("NOISE.DTA"), file);
    const CommandResult r = tool({"link", "--qr", "noise.png", "NOISE.DTA"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("more than one QR code holds (2953); noise.png not written"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(at("noise.png")));
    // Although the command fails for want of a picture, standard output still carries a complete
    // link that decodes to the file.
    EXPECT_EQ(decoded(r.out.substr(0, r.out.size() - 1)).file, file);
}

TEST_F(ListShare, PublishWritesTheClassFolder) {
    const std::string solar = (kExamples / "SOLAR.DTA").string();
    const std::string computer = (kExamples / "COMPUTER.DTA").string();
    // Python recomputes each listed file's digest from the folder, so a file that differs from its
    // index entry shows up as "digest wrong" in the returned lines.
    const auto index = [&](const std::string& folder) {
        const CommandResult r = runCommand({"python3", "-c", kIndexReader, at(folder).string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    CommandResult r = tool({"publish", "-o", "class", solar, computer});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(namesIn(at("class")),
              (std::set<std::string>{"COMPUTER.DTA", "SOLAR.DTA", "index.json"}));
    EXPECT_EQ(readBytes(at("class/SOLAR.DTA")), readBytes(solar));
    EXPECT_EQ(readBytes(at("class/COMPUTER.DTA")), readBytes(computer));
    // The index is in order of name, although the command line gave SOLAR first.
    EXPECT_EQ(index("class"),
              "COMPUTER COMPUTER.DTA 20 digest ok\n"
              "SOLAR SOLAR.DTA 20 digest ok\n");

    // Next week: SOLAR changed, COMPUTER gone from the index (its file stays),
    // a new list; a file of the teacher's own in the folder is left alone.
    fs::create_directory(at("week2"));
    writeBytes(at("week2/SOLAR.DTA"), listFileBytes(sampleEntries("STAR", 4)));
    writeBytes(at("week2/moon.dta"), listFileBytes(sampleEntries("MOON", 2)));
    writeText(at("class/notes.txt"), "mine");
    r = tool({"publish", "--output=class", at("week2/SOLAR.DTA").string(),
              at("week2/moon.dta").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(at("class/SOLAR.DTA")), readBytes(at("week2/SOLAR.DTA")));
    // The list was given as moon.dta and is published under its name in capitals.
    EXPECT_EQ(readBytes(at("class/MOON.DTA")), readBytes(at("week2/moon.dta")));
    EXPECT_EQ(readText(at("class/notes.txt")), "mine");
    EXPECT_EQ(index("class"),
              "MOON MOON.DTA 2 digest ok\n"
              "SOLAR SOLAR.DTA 4 digest ok\n");
}

TEST_F(ListShare, PublishWritesNothingWhenAnythingIsWrong) {
    const std::string solar = (kExamples / "SOLAR.DTA").string();
    fs::create_directory(at("other"));
    writeBytes(at("other/SOLAR.DTA"), listFileBytes(sampleEntries("STAR", 4)));
    writeBytes(at("SHORT.DTA"), std::vector<uint8_t>(100, 0));
    fs::create_directory(at("mine"));
    writeBytes(at("mine/SOLAR.DTA"), listFileBytes(sampleEntries("MINE", 1)));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{"publish", solar}, 2, "publish needs -o FOLDER"},
        {{"publish", "-o", "class"}, 2, "one or more list files"},
        {{"publish", "--base", "https://x/", "-o", "class", solar}, 2, "unknown option"},
        {{"publish", "-o", "class", solar, at("other/SOLAR.DTA").string()},
         1,
         "a second list named SOLAR"},
        {{"publish", "-o", "class", solar, "SHORT.DTA"}, 1, "SHORT.DTA"},
        // A folder of the teacher's own lists is not a class folder.
        {{"publish", "-o", "mine", solar}, 1, "no index.json"},
    };
    for (const auto& c : cases) {
        const CommandResult r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Some of the cases name a good list before the faulty one. That not even the folder exists
    // shows that everything is checked before the first write.
    EXPECT_FALSE(fs::exists(at("class")));
    EXPECT_EQ(readBytes(at("mine/SOLAR.DTA")), listFileBytes(sampleEntries("MINE", 1)));
    // With --force the same folder is accepted, and the list of the same name in it is replaced.
    const CommandResult forced = tool({"publish", "--force", "-o", "mine", solar});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(readBytes(at("mine/SOLAR.DTA")), readBytes(solar));
}

}  // namespace
}  // namespace lex::test
