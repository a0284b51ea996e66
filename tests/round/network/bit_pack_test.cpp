/*
 * Checks BitWriter and BitReader, which pack numbers of chosen widths into 56-bit words and read
 * them back. Some tests make the round trip, some feed the reader bad input, one holds the words
 * to a fixed list, and the last two compare the writer with PlainBits, a slow bit-by-bit model of
 * the same format. The stream carries no field marks, so a reader must ask for the same widths in
 * the same order as they were written.
 */
#include "round/network/bit_pack.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

namespace {

// The plain form, bit by bit: lowest bit first, 56 to a word, each word sign-extended.
class PlainBits {
public:
    void put(uint64_t v, int bits) {
        for (int i = 0; i < bits; ++i) _bits.push_back((v >> i) & 1);
    }
    void put_signed(int64_t v) {
        // Folds the sign into the lowest bit so small negatives stay short: 0, -1, 1, -2 become 0,
        // 1, 2, 3.
        const uint64_t u = (static_cast<uint64_t>(v) << 1) ^ (v < 0 ? ~uint64_t{0} : 0);
        // The width goes out first in 6 bits, which hold at most 63, hence the cap. For -3, u is 5
        // and n is 3: nine bits in all. Zero takes the 6 length bits alone.
        const int n = std::min(static_cast<int>(std::bit_width(u)), 63);
        put(static_cast<uint64_t>(n), 6);
        put(u, n);
    }
    [[nodiscard]] Value::Array words() const {
        Value::Array out;
        for (size_t at = 0; at < _bits.size(); at += 56) {
            int64_t w = 0;
            for (size_t i = at; i < std::min(at + 56, _bits.size()); ++i) w |= int64_t{_bits[i]} << (i - at);
            // Bit 55 is the sign of a 56-bit word: with all 56 bits set, 2^56 - 1 minus 2^56 gives
            // -1.
            if (w & (int64_t{1} << 55)) w -= int64_t{1} << 56;
            out.emplace_back(w);
        }
        return out;
    }
    [[nodiscard]] size_t bit_count() const { return _bits.size(); }

private:
    std::vector<bool> _bits;
};

// The same run of bits into both: `lead` bits in short pieces, then `last`.
template <typename Last>
void lead_then(BitWriter& w, PlainBits& p, int lead, Last last) {
    for (int done = 0; done < lead;) {
        // Pieces are at most 13 bits, so a lead of 30 goes in as 13, 13 and 4.
        const int n = std::min(13, lead - done);
        const uint64_t v = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(done + 1);
        w.put(v, n);
        p.put(v, n);
        done += n;
    }
    last(w, p);
    w.put(5, 3);  // nothing of the last may run into what follows
    p.put(5, 3);
}

}  // namespace

TEST(BitPack, NumbersComeBackInOrderAcrossWords) {
    BitWriter w;
    const int64_t signs[] = {0, 1, -1, 1023, -4096, 123456789, -(int64_t{1} << 29)};
    // 40 numbers of 7 bits fill exactly five words. The signed ones after them have mixed widths,
    // and -4096 crosses the end of the sixth word.
    for (int i = 0; i < 40; ++i) w.put(static_cast<uint64_t>(i * 37 % 128), 7);
    for (int64_t s : signs) w.put_signed(s);
    w.put_bit(true);
    auto r = BitReader::from(w.words());
    ASSERT_TRUE(r);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(r->get(7), static_cast<uint64_t>(i * 37 % 128));
    for (int64_t s : signs) EXPECT_EQ(r->get_signed(), s);
    EXPECT_TRUE(r->get_bit());
    EXPECT_TRUE(r->ok());
}

TEST(BitPack, AWordCarriesFiftySixBitsAndAShortLastWordStaysSmall) {
    BitWriter w;
    w.put(~uint64_t{0}, 56);
    w.put(5, 3);
    const Value::Array words = w.words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], Value(int64_t{-1})) << "56 set bits, sign-extended";
    EXPECT_EQ(words[1], Value(int64_t{5}));
}

TEST(BitPack, ReadingPastTheEndOrAWordOutOfRangeIsRefused) {
    BitWriter w;
    w.put(3, 2);
    auto r = BitReader::from(w.words());
    ASSERT_TRUE(r);
    (void)r->get(56);
    (void)r->get(1);
    // 57 bits were asked of a single 56-bit word. After that, ok() stays false and reads give 0.
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->get(4), 0u);
    // A word must lie from -2^55 to 2^55 - 1. The first two are one step beyond either end; the
    // others are not whole numbers.
    const Value::Array bad[] = {
        {Value(int64_t{1} << 55)},
        {Value(-(int64_t{1} << 55) - 1)},
        {Value("x")},
        {Value(0.5)},
    };
    for (const Value::Array& words : bad) EXPECT_FALSE(BitReader::from(words)) << Value(words).size();
}

TEST(BitPack, ANumberWhoseWidthRunsPastTheEndIsRefused) {
    BitWriter w;
    w.put(0, 50);
    // 50 + 6 bits fill the word, so the length promises 40 more bits where none are left.
    w.put(40, BitWriter::LENGTH_BITS);  // the last bits of the only word
    auto r = BitReader::from(w.words());
    ASSERT_TRUE(r);
    (void)r->get(50);
    (void)r->get_signed();
    EXPECT_FALSE(r->ok());
}

TEST(BitPack, WideNumbersKeepAllTheirBits) {
    BitWriter w;
    // 2^40 becomes 2^41 once the sign is folded in, so it needs 42 bits after its length.
    const int64_t wide[] = {0, -1, int64_t{1} << 40, -(int64_t{1} << 33), int64_t{0xFFFFFFFF}};
    for (int64_t v : wide) w.put_signed(v);
    auto r = BitReader::from(w.words());
    ASSERT_TRUE(r);
    for (int64_t v : wide) EXPECT_EQ(r->get_signed(), v);
    EXPECT_TRUE(r->ok());
}

TEST(BitPack, TheWireWordsOfAMixedRunStayAsTheyWere) {
    // Widths 1 to 13, single bits and signed numbers up to 2^40, across word ends: the words a
    // peer of an earlier build reads.
    BitWriter w;
    for (int i = 0; i < 30; ++i) {
        const int bits = i % 13 + 1;
        // The product wraps at 32 bits, and the mask keeps the low bits that fit the width.
        w.put(static_cast<uint64_t>(i * 2654435761u) & ((1u << bits) - 1), bits);
        w.put_bit(i % 3 == 0);
        w.put_signed((i % 2 ? -1 : 1) * (int64_t{1} << (i % 41)) + i);
    }
    const int64_t expected[] = {2570997557896714,   33990481593085187,  -6983542529095411, -25086110465328310,
                                -17961112836255134, 19105144383730332,  -31472416500678687, 15762754717089722,
                                1419698218427714,   30962241714793472,  6222814906462594,   26618220249085,
                                36028769856951040,  -959615953003976,   -36028793229082625, 2199023135693};
    const Value::Array words = w.words();
    ASSERT_EQ(words.size(), std::size(expected));
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], Value(expected[i])) << "word " << i;
    // 881 bits are 15 full words and 41 bits more, hence 16 words.
    EXPECT_EQ(w.bit_count(), 881u);
}

TEST(BitPack, EveryWidthAtEveryPlaceOfTwoWordsGivesThePlainBits) {
    const int widths[] = {0, 1, 2, 7, 13, 50, 55, 56, 57, 62, 63, 64};
    // Leads of 0 to 112 bits start the number at every place in two words. From place 55, a width
    // of 64 touches three words: 1, 56 and 7 bits.
    for (int lead = 0; lead <= 2 * 56; ++lead) {
        for (int bits : widths) {
            BitWriter w;
            PlainBits p;
            // Set bits above the width too: only the low `bits` go out.
            const uint64_t v = 0xF0E1D2C3B4A59687ull ^ static_cast<uint64_t>(lead);
            lead_then(w, p, lead, [&](BitWriter& bw, PlainBits& pb) {
                bw.put(v, bits);
                pb.put(v, bits);
            });
            ASSERT_EQ(w.words(), p.words()) << lead << " bits, then " << bits;
            ASSERT_EQ(w.bit_count(), p.bit_count()) << lead << " bits, then " << bits;
        }
    }
}

TEST(BitPack, SignedNumbersOfEveryWidthAtEveryPlaceGiveThePlainBits) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    // The larger values need more than 56 bits even before the length is added, so they span words
    // from any start. -MAX - 1 is the lowest int64_t.
    const int64_t numbers[] = {0, 1, -1, 2, -3, 1000, -(int64_t{1} << 40), (int64_t{1} << 50) + 7,
                               (int64_t{1} << 56) - 1, -(int64_t{1} << 56), int64_t{1} << 57, (int64_t{1} << 58) - 1,
                               -(int64_t{1} << 58), int64_t{1} << 61, MAX, -MAX - 1};
    for (int lead = 0; lead <= 2 * 56; ++lead) {
        for (int64_t n : numbers) {
            BitWriter w;
            PlainBits p;
            lead_then(w, p, lead, [&](BitWriter& bw, PlainBits& pb) {
                bw.put_signed(n);
                pb.put_signed(n);
            });
            ASSERT_EQ(w.words(), p.words()) << lead << " bits, then " << n;
            ASSERT_EQ(w.bit_count(), p.bit_count()) << lead << " bits, then " << n;
        }
    }
}
