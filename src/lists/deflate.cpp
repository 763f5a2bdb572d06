/*
 * Packs a block of bytes into a raw deflate stream by building several complete candidates and
 * returning the shortest. The match table is computed once and only read afterwards; what changes
 * from round to round is the bit price of each symbol. A parse turns prices into tokens, the
 * tokens give symbol frequencies, those give code lengths, and the lengths become the prices of
 * the next parse. Each candidate is written through a bit writer of its own, so nothing carries
 * over from one to another.
 */
#include "lists/deflate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>

// A list link has to fit a QR code, so the compression is worth some work:
// every match of every position is found once, then the input is parsed
// for the fewest bits under the code of the parse before, a few rounds, and
// the shortest of those blocks, the fixed-code block and stored blocks is
// written. Only integers and total orders are used, so the output does not
// depend on the compiler, the library or the machine.

namespace lex {

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
// Also the largest distance a token can hold: the last distance base, 24577, plus 13 extra bits of
// ones (8191) gives 32768.
constexpr int kWindow = 32768;
// Candidates looked at per position: enough for a list file's repeated
// blanks and phrases, and a bound on the time for any input.
constexpr int kChainLimit = 512;
// Three bytes are folded into this many bits, so different triples can share a chain; findMatches
// compares the bytes themselves before it accepts a match.
constexpr int kHashBits = 15;
constexpr int kParseRounds = 6;

constexpr int kLiterals = 256;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthSymbol = 257;
constexpr int kLitLenSymbols = 286;
// Two more than kLitLenSymbols. The extra two are never written, but canonicalCode has to count
// their lengths: without them the 9-bit codes would start at 396 instead of 400 and the literals
// from 144 to 255 would be unreadable.
constexpr int kFixedLitLenSymbols = 288;
constexpr int kDistanceSymbols = 30;
constexpr int kFixedDistanceSymbols = 32;
constexpr int kCodeLengthSymbols = 19;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;
// The cost in bits given to a symbol the code before did not use.
constexpr uint32_t kUnusedSymbolBits = 15;
// The largest size that the 16-bit length field of a stored block can hold.
constexpr size_t kMaxStoredBytes = 65535;

// The shortest length of each length symbol, in ascending order because lengthIndex searches it.
// 258 has an entry of its own without extra bits, so the entry for 227 serves lengths up to 257
// here.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
// Code-length symbols: repeat the previous length, a short and a long run of
// zeros; their extra bits and the shortest run each stands for.
constexpr uint8_t kRepeatPrevious = 16;
constexpr uint8_t kShortZeros = 17;
constexpr uint8_t kLongZeros = 18;

// Finds the last base that is not above the length. For 20 the first larger base is 23 at index
// 13, so the result is 12, whose base is 19. The length must be at least kMinMatch, as anything
// smaller would give -1.
int lengthIndex(int length) {
    return static_cast<int>(std::upper_bound(kLengthBase.begin(), kLengthBase.end(), length) -
                            kLengthBase.begin()) -
           1;
}

// The same search for distances, which must be at least 1: 100 lies between 97 and 129 and gives
// index 13.
int distanceIndex(int distance) {
    return static_cast<int>(std::upper_bound(kDistanceBase.begin(), kDistanceBase.end(), distance) -
                            kDistanceBase.begin()) -
           1;
}

// Bits go out least significant first, as deflate packs them.
class BitWriter {
public:
    // The bits above count must be zero, since they would be merged into whatever is written next.
    // At most 7 bits wait in the buffer between calls, so the 16 bits of the largest call here
    // still fit its 32. A count of 0 writes nothing, which lets callers pass symbols without extra
    // bits unconditionally.
    void put(uint32_t bits, int count) {
        buffer_ |= bits << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // Fills the open byte with zero bits; on a byte boundary it adds nothing.
    void alignToByte() {
        if (filled_ > 0) put(0, 8 - filled_);
    }
    size_t bytes() const { return out_.size() + (filled_ > 0 ? 1 : 0); }
    // Moves the bytes out, so the writer is finished with after this call.
    std::vector<uint8_t> finish() {
        alignToByte();
        return std::move(out_);
    }

private:
    std::vector<uint8_t> out_;
    uint32_t buffer_ = 0;
    int filled_ = 0;
};

// A literal (length 0, value the byte) or a match (length, value the
// distance).
struct Token {
    uint16_t length = 0;
    // Wide enough for the largest distance, 32768.
    uint16_t value = 0;
};

// A Huffman code: each symbol's length (0: unused) and its code, bit
// reversed for the writer.
struct Code {
    std::vector<uint8_t> lengths;
    std::vector<uint16_t> codes;
};

// Optimal code lengths of at most maxBits for the frequencies (package-merge).
// At least two symbols get a length, so that every code is complete.
std::vector<uint8_t> limitedLengths(const std::vector<uint32_t>& frequencies, int maxBits) {
    const size_t count = frequencies.size();
    std::vector<uint8_t> lengths(count, 0);
    std::vector<uint16_t> used;
    // Collecting the symbols in ascending order, with the sort below breaking equal weights by
    // symbol, makes the result independent of how the library sorts.
    for (size_t s = 0; s < count; ++s) {
        if (frequencies[s] > 0) used.push_back(static_cast<uint16_t>(s));
    }
    // With two symbols or fewer there is nothing to optimise: the lowest unused symbols fill up to
    // two, and both get one bit. A block without matches thus still gets a distance code, for
    // symbols 0 and 1.
    if (used.size() <= 2) {
        for (size_t s = 0; s < count && used.size() < 2; ++s) {
            if (frequencies[s] == 0) used.push_back(static_cast<uint16_t>(s));
        }
        for (const uint16_t s : used) lengths[s] = 1;
        return lengths;
    }
    struct Item {
        uint64_t weight = 0;
        std::vector<uint16_t> symbols;
    };
    std::vector<Item> leaves;
    leaves.reserve(used.size());
    for (const uint16_t s : used) leaves.push_back({frequencies[s], {s}});
    std::sort(leaves.begin(), leaves.end(), [](const Item& a, const Item& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.symbols[0] < b.symbols[0];
    });
    std::vector<Item> list = leaves;
    // Each level pairs neighbours of the sorted list into packages and merges them with the leaves
    // again; an odd item at the end is dropped. maxBits - 1 levels keep any symbol from being
    // counted more than maxBits times. The used symbols must number at most 2 to the power
    // maxBits, which holds for 286 symbols with 15 bits and for 19 with 7.
    for (int level = 1; level < maxBits; ++level) {
        std::vector<Item> packages;
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            Item package{list[i].weight + list[i + 1].weight, list[i].symbols};
            package.symbols.insert(package.symbols.end(), list[i + 1].symbols.begin(),
                                   list[i + 1].symbols.end());
            packages.push_back(std::move(package));
        }
        std::vector<Item> merged;
        merged.reserve(leaves.size() + packages.size());
        size_t a = 0;
        size_t b = 0;
        while (a < leaves.size() || b < packages.size()) {
            // A leaf goes before a package of the same weight.
            if (b == packages.size() ||
                (a < leaves.size() && leaves[a].weight <= packages[b].weight)) {
                merged.push_back(leaves[a++]);
            } else {
                merged.push_back(std::move(packages[b++]));
            }
        }
        list = std::move(merged);
    }
    // A symbol's length is the number of times it occurs in the cheapest 2n - 2 items. For weights
    // A 1, B 1, C 2 and two bits, the list is A, B, C, AB; all four items are taken, so A and B
    // get 2 bits and C gets 1.
    for (size_t i = 0; i < 2 * used.size() - 2; ++i) {
        for (const uint16_t s : list[i].symbols) ++lengths[s];
    }
    return lengths;
}

// Derives the codes from the lengths alone, as a reader of the stream does: shorter codes come
// first, and symbols of equal length are numbered in symbol order. Lengths 2, 1, 2 give the codes
// 10, 0, 11.
Code canonicalCode(std::vector<uint8_t> lengths) {
    std::array<uint16_t, kMaxCodeBits + 1> lengthCount{};
    // Length 0 is left out of the count, otherwise the unused symbols would shift the first code
    // of every length.
    for (const uint8_t length : lengths) {
        if (length > 0) ++lengthCount[length];
    }
    std::array<uint16_t, kMaxCodeBits + 2> next{};
    uint32_t code = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        code = (code + lengthCount[bits - 1]) << 1;
        next[bits] = static_cast<uint16_t>(code);
    }
    Code result;
    result.codes.assign(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s) {
        const int bits = lengths[s];
        if (bits == 0) continue;
        const uint32_t value = next[bits]++;
        uint32_t reversed = 0;
        // Huffman codes are read from their top bit while the writer sends the lowest bit first,
        // so the code is turned round here: 10 is stored as 01.
        for (int i = 0; i < bits; ++i) reversed |= ((value >> i) & 1U) << (bits - 1 - i);
        result.codes[s] = static_cast<uint16_t>(reversed);
    }
    result.lengths = std::move(lengths);
    return result;
}

void putSymbol(BitWriter& out, const Code& code, int symbol) {
    out.put(code.codes[symbol], code.lengths[symbol]);
}

// Every match at each position: in order of growing length, each with the
// nearest distance that reaches it.
struct Matches {
    struct Candidate {
        uint16_t length;
        uint16_t distance;
    };
    std::vector<Candidate> all;
    // The extra entry at the end closes the range of the last position.
    std::vector<uint32_t> start;  // position i's are all[start[i] .. start[i + 1])
};

Matches findMatches(std::span<const uint8_t> input) {
    const size_t n = input.size();
    Matches matches;
    matches.start.assign(n + 1, 0);
    std::vector<int32_t> head(size_t{1} << kHashBits, -1);
    std::vector<int32_t> previous(n, -1);
    // Reads three bytes, so it may only be called where at least three are left.
    const auto hashAt = [&](size_t i) {
        return ((static_cast<uint32_t>(input[i]) << 10) ^
                (static_cast<uint32_t>(input[i + 1]) << 5) ^ input[i + 2]) &
               ((1U << kHashBits) - 1);
    };
    // head holds the newest position for each hash and previous links each position to the one
    // before it in the same chain; -1 ends a chain. Walking a chain therefore goes from near to
    // far.
    for (size_t i = 0; i < n; ++i) {
        matches.start[i] = static_cast<uint32_t>(matches.all.size());
        // The last two positions cannot start a match, but their start entry above is still needed
        // to give them an empty range.
        if (i + kMinMatch > n) continue;
        const size_t longest = std::min<size_t>(kMaxMatch, n - i);
        size_t best = kMinMatch - 1;
        const uint32_t hash = hashAt(i);
        int32_t p = head[hash];
        for (int steps = 0; p >= 0 && i - static_cast<size_t>(p) <= static_cast<size_t>(kWindow) &&
                            steps < kChainLimit;
             ++steps) {
            const size_t from = static_cast<size_t>(p);
            // A candidate can only beat the best length if it agrees at that offset, so one
            // comparison rejects most others. The index stays inside the input because the search
            // stops as soon as best reaches longest.
            if (input[from + best] == input[i + best]) {
                // The source may run into the bytes being matched: in "aaaa", position 1 matches
                // position 0 for three bytes at distance 1.
                size_t length = 0;
                while (length < longest && input[from + length] == input[i + length]) ++length;
                // Only a strictly longer match is kept. As nearer positions come first, an equal
                // length further away is never recorded.
                if (length > best) {
                    best = length;
                    matches.all.push_back(
                        {static_cast<uint16_t>(length), static_cast<uint16_t>(i - from)});
                    if (best == longest) break;
                }
            }
            p = previous[from];
        }
        // Entered after the search, so that a position does not find itself.
        previous[i] = head[hash];
        head[hash] = static_cast<int32_t>(i);
    }
    matches.start[n] = static_cast<uint32_t>(matches.all.size());
    return matches;
}

// The tokens of the input with the fewest bits, a symbol costing what the
// given lengths say (extra bits included).
std::vector<Token> cheapestParse(std::span<const uint8_t> input, const Matches& matches,
                                 const std::vector<uint32_t>& litLenBits,
                                 const std::vector<uint32_t>& distanceBits) {
    const size_t n = input.size();
    // The price of each length is worked out once here, as the inner loop below asks for it very
    // often.
    std::array<uint32_t, kMaxMatch + 1> lengthBits{};
    for (int length = kMinMatch; length <= kMaxMatch; ++length) {
        const int index = lengthIndex(length);
        lengthBits[length] = litLenBits[kFirstLengthSymbol + index] + kLengthExtra[index];
    }
    constexpr uint32_t kUnreached = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> cost(n + 1, kUnreached);
    std::vector<Token> arrival(n + 1);
    cost[0] = 0;
    // Goes through the positions from left to right, so cost[i] is final when it is read: tokens
    // only lead forward. The literal step reaches each next position, so kUnreached is never added
    // to. Under the fixed code "aaaa" costs 32 bits as literals, but 20 as one literal and a match
    // of three (8 + 7 + 5).
    for (size_t i = 0; i < n; ++i) {
        const uint32_t here = cost[i];
        // Strictly less, here and for matches, so that among equal costs the first arrival found
        // stays and the result is repeatable.
        if (here + litLenBits[input[i]] < cost[i + 1]) {
            cost[i + 1] = here + litLenBits[input[i]];
            arrival[i + 1] = {0, input[i]};
        }
        int from = kMinMatch;
        for (uint32_t m = matches.start[i]; m < matches.start[i + 1]; ++m) {
            const Matches::Candidate& candidate = matches.all[m];
            const int index = distanceIndex(candidate.distance);
            const uint32_t distance = distanceBits[index] + kDistanceExtra[index];
            // Shortened matches are tried too, each length with the nearest recorded distance that
            // reaches it. With candidates of length 5 at distance 12 and length 9 at distance 400,
            // lengths 3 to 5 use 12 and lengths 6 to 9 use 400.
            for (int length = from; length <= candidate.length; ++length) {
                const uint32_t total = here + lengthBits[length] + distance;
                if (total < cost[i + length]) {
                    cost[i + length] = total;
                    arrival[i + length] = {static_cast<uint16_t>(length), candidate.distance};
                }
            }
            from = candidate.length + 1;
        }
    }
    std::vector<Token> tokens;
    // Follows the arrivals back from the end, which yields the tokens in reverse. Empty input
    // yields none.
    for (size_t at = n; at > 0;) {
        tokens.push_back(arrival[at]);
        at -= arrival[at].length == 0 ? 1 : arrival[at].length;
    }
    std::reverse(tokens.begin(), tokens.end());
    return tokens;
}

struct Trees {
    std::vector<uint8_t> litLen;
    std::vector<uint8_t> distance;
};

// Counts the symbols that putTokens will write for these tokens; the two must agree, because a
// symbol left out here could have no code there.
Trees treesFor(const std::vector<Token>& tokens) {
    std::vector<uint32_t> litLen(kLitLenSymbols, 0);
    std::vector<uint32_t> distance(kDistanceSymbols, 0);
    for (const Token& t : tokens) {
        if (t.length == 0) {
            ++litLen[t.value];
        } else {
            ++litLen[kFirstLengthSymbol + lengthIndex(t.length)];
            ++distance[distanceIndex(t.value)];
        }
    }
    // No token stands for the end of the block, yet putTokens writes it once.
    litLen[kEndOfBlock] = 1;
    return {limitedLengths(litLen, kMaxCodeBits), limitedLengths(distance, kMaxCodeBits)};
}

// An unused symbol has length 0, which taken as a price would make it free. It gets a high price
// instead, so the next parse can still choose it.
std::vector<uint32_t> bitsOf(const std::vector<uint8_t>& lengths) {
    std::vector<uint32_t> bits(lengths.size());
    for (size_t s = 0; s < lengths.size(); ++s) {
        bits[s] = lengths[s] > 0 ? lengths[s] : kUnusedSymbolBits;
    }
    return bits;
}

std::vector<uint8_t> fixedLitLenLengths() {
    std::vector<uint8_t> lengths(kFixedLitLenSymbols);
    for (int s = 0; s < kFixedLitLenSymbols; ++s) {
        lengths[s] = s < 144 ? 8 : s < kLiterals ? 9 : s < 280 ? 7 : 8;
    }
    return lengths;
}

// A match goes out as length symbol, length extra bits, distance symbol, distance extra bits.
// Length 20 at distance 100 becomes symbol 269 with 1 in two bits, then slot 13 with 3 in five
// bits.
void putTokens(BitWriter& out, const std::vector<Token>& tokens, const Code& litLen,
               const Code& distance) {
    for (const Token& t : tokens) {
        if (t.length == 0) {
            putSymbol(out, litLen, t.value);
            continue;
        }
        const int length = lengthIndex(t.length);
        putSymbol(out, litLen, kFirstLengthSymbol + length);
        out.put(t.length - kLengthBase[length], kLengthExtra[length]);
        const int slot = distanceIndex(t.value);
        putSymbol(out, distance, slot);
        out.put(t.value - kDistanceBase[slot], kDistanceExtra[slot]);
    }
    putSymbol(out, litLen, kEndOfBlock);
}

// A tree's code lengths as code-length symbols with their extra bits.
void runLengths(const std::vector<uint8_t>& lengths, size_t count,
                std::vector<std::pair<uint8_t, uint8_t>>& out) {
    for (size_t i = 0; i < count;) {
        const uint8_t length = lengths[i];
        size_t run = 1;
        while (i + run < count && lengths[i + run] == length) ++run;
        size_t left = run;
        if (length == 0) {
            // A run of 150 zeros becomes 138 and 12, sent as extras 127 and 1.
            while (left >= 11) {
                const size_t taken = std::min<size_t>(left, 138);
                out.emplace_back(kLongZeros, static_cast<uint8_t>(taken - 11));
                left -= taken;
            }
            if (left >= 3) {
                out.emplace_back(kShortZeros, static_cast<uint8_t>(left - 3));
                left = 0;
            }
        } else {
            // The length itself has to be sent once before it can be repeated. Nine lengths of 8
            // become one 8, a repeat of six and two more single 8s.
            out.emplace_back(length, 0);
            --left;
            while (left >= 3) {
                const size_t taken = std::min<size_t>(left, 6);
                out.emplace_back(kRepeatPrevious, static_cast<uint8_t>(taken - 3));
                left -= taken;
            }
        }
        // One or two left over are too few for a repeat symbol and are sent singly.
        for (; left > 0; --left) out.emplace_back(length, 0);
        i += run;
    }
}

std::vector<uint8_t> dynamicBlock(const std::vector<Token>& tokens) {
    const Trees trees = treesFor(tokens);
    // Unused symbols at the end need no lengths. The count stops at 257 because the header holds
    // it less 257; the distance count below stops at 1 for the same reason.
    size_t litLenCount = kLitLenSymbols;
    while (litLenCount > kFirstLengthSymbol && trees.litLen[litLenCount - 1] == 0) --litLenCount;
    size_t distanceCount = kDistanceSymbols;
    while (distanceCount > 1 && trees.distance[distanceCount - 1] == 0) --distanceCount;
    std::vector<std::pair<uint8_t, uint8_t>> runs;
    runLengths(trees.litLen, litLenCount, runs);
    runLengths(trees.distance, distanceCount, runs);
    // The runs of both trees are gathered before anything is written, since their own code depends
    // on how often each run symbol occurs and precedes them in the stream.
    std::vector<uint32_t> runFrequencies(kCodeLengthSymbols, 0);
    for (const auto& run : runs) ++runFrequencies[run.first];
    // Limited to 7 bits because these lengths are sent in three bits each.
    const Code runCode = canonicalCode(limitedLengths(runFrequencies, kMaxCodeLengthBits));
    size_t runCodeCount = kCodeLengthSymbols;
    // Trailing zeros are cut in sending order, not symbol order; the header stores the count less
    // 4, so at least four are sent.
    while (runCodeCount > 4 && runCode.lengths[kCodeLengthOrder[runCodeCount - 1]] == 0) {
        --runCodeCount;
    }

    BitWriter out;
    out.put(1, 1);  // the last block
    out.put(2, 2);  // dynamic codes
    out.put(static_cast<uint32_t>(litLenCount - kFirstLengthSymbol), 5);
    out.put(static_cast<uint32_t>(distanceCount - 1), 5);
    out.put(static_cast<uint32_t>(runCodeCount - 4), 4);
    for (size_t i = 0; i < runCodeCount; ++i) out.put(runCode.lengths[kCodeLengthOrder[i]], 3);
    for (const auto& [symbol, extra] : runs) {
        putSymbol(out, runCode, symbol);
        if (symbol == kRepeatPrevious) out.put(extra, 2);
        if (symbol == kShortZeros) out.put(extra, 3);
        if (symbol == kLongZeros) out.put(extra, 7);
    }
    putTokens(out, tokens, canonicalCode(trees.litLen), canonicalCode(trees.distance));
    return out.finish();
}

// The codes are known to any reader, so no tables are sent. This suits small inputs, where the
// tables of a dynamic block would cost more than they save.
std::vector<uint8_t> fixedBlock(const std::vector<Token>& tokens) {
    BitWriter out;
    out.put(1, 1);
    out.put(1, 2);
    putTokens(out, tokens, canonicalCode(fixedLitLenLengths()),
              canonicalCode(std::vector<uint8_t>(kFixedDistanceSymbols, 5)));
    return out.finish();
}

std::vector<uint8_t> storedBlocks(std::span<const uint8_t> input) {
    BitWriter out;
    size_t at = 0;
    // Runs at least once, so empty input still gives a final block of length 0. 70000 bytes give
    // blocks of 65535 and 4465, and only the second is marked final.
    do {
        const size_t size = std::min(kMaxStoredBytes, input.size() - at);
        out.put(at + size == input.size() ? 1 : 0, 1);
        out.put(0, 2);
        out.alignToByte();
        const auto length = static_cast<uint32_t>(size);
        out.put(length & 0xFFFF, 16);
        // The length is repeated with its bits inverted, cut to 16 bits to meet the condition of
        // put.
        out.put(~length & 0xFFFF, 16);
        for (size_t i = 0; i < size; ++i) out.put(input[at + i], 8);
        at += size;
    } while (at < input.size());
    return out.finish();
}

}  // namespace

std::vector<uint8_t> deflateRaw(std::span<const uint8_t> input) {
    const Matches matches = findMatches(input);
    // The first prices come from the fixed code, as no frequencies are known yet. The same tokens
    // then serve the fixed block and the first dynamic block.
    std::vector<uint32_t> litLenBits = bitsOf(fixedLitLenLengths());
    std::vector<uint32_t> distanceBits(kDistanceSymbols, 5);
    std::vector<Token> tokens = cheapestParse(input, matches, litLenBits, distanceBits);
    std::vector<uint8_t> best = fixedBlock(tokens);
    for (int round = 0; round < kParseRounds; ++round) {
        std::vector<uint8_t> block = dynamicBlock(tokens);
        // Strictly shorter, here and for the stored blocks, so the earlier candidate wins a tie.
        // The order of the candidates is therefore part of what makes the output repeatable.
        if (block.size() < best.size()) best = std::move(block);
        const Trees trees = treesFor(tokens);
        litLenBits = bitsOf(trees.litLen);
        distanceBits = bitsOf(trees.distance);
        tokens = cheapestParse(input, matches, litLenBits, distanceBits);
    }
    // Bounds the growth on input that does not compress: five bytes for each stored block. For
    // empty input the two bytes of the fixed block win over the five here.
    std::vector<uint8_t> stored = storedBlocks(input);
    if (stored.size() < best.size()) best = std::move(stored);
    return best;
}

}  // namespace lex
