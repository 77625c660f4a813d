/*
 * Checks data::Sha256Hex against known digests for inputs from zero to a million bytes, and
 * data::Sha256 against single bytes of the "abc" digest. The second test ties the raw form to the
 * table: its first two bytes and its last are the hex pairs ba, 78 and ad.
 */
#include "platform/data/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256Test, MatchesTheStandardVectors) {
    const struct {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // The input is bytes, not a C string: a zero byte is hashed, not a terminator.
        {std::string(1, '\0'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
    };
    for (const auto& c : cases) {
        // Cut to 16 characters so that a failure on the million-byte input does not print all of
        // it.
        SCOPED_TRACE(c.input.substr(0, 16));
        EXPECT_EQ(data::Sha256Hex(c.input), c.hex);
    }
}

TEST(Sha256Test, RawDigestIsTheHexDigestsBytes) {
    const auto digest = data::Sha256("abc");
    EXPECT_EQ(digest.front(), 0xba);
    EXPECT_EQ(digest[1], 0x78);
    EXPECT_EQ(digest.back(), 0xad);
}

}  // namespace
