#include "base/masked_address.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

struct MaskCase {
  const char* address;
  const char* logged;
};

class MaskedAddressTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskedAddressTest, WritesEveryKeyAsAPlaceholder) {
  EXPECT_EQ(MaskedAddress(GetParam().address), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedAddressTest,
    testing::Values(
        // Query keys, wherever they stand and however often.
        MaskCase{"/api/zusername/list?key=0123abcd", "/api/zusername/list?key={key}"},
        MaskCase{"/a?t=1&key=0123abcd&x=2", "/a?t=1&key={key}&x=2"},
        MaskCase{"/a?key=one&key=two", "/a?key={key}&key={key}"},
        MaskCase{"/a?key=", "/a?key={key}"}, MaskCase{"/a?k%65y=0123abcd", "/a?k%65y={key}"},
        MaskCase{"/a?key=0123abcd#part", "/a?key={key}#part"},
        MaskCase{"https://127.0.0.1:8443/api/zusername/list?key=0123abcd&t=9",
                 "https://127.0.0.1:8443/api/zusername/list?key={key}&t=9"},
        // Other parameters are kept as written, even when their name or value looks like one.
        MaskCase{"/a?keys=1&monkey=2&KEY=3&t=key=4", "/a?keys=1&monkey=2&KEY=3&t=key=4"},
        MaskCase{"/a?key&t=1", "/a?key&t=1"}, MaskCase{"/a#key=0123abcd", "/a#key=0123abcd"},
        // The boss list key in the path, with or without a query after it.
        MaskCase{"/api/autoboss/0123abcd", "/api/autoboss/{key}"},
        MaskCase{"/api/autoboss/0123/abcd", "/api/autoboss/{key}"},
        MaskCase{"/api/autoboss/0123abcd?key=0123abcd", "/api/autoboss/{key}?key={key}"},
        MaskCase{"/api/%61utoboss/0123abcd", "/api/autoboss/{key}"},
        MaskCase{"https://h/api/autoboss/0123abcd", "https://h/api/autoboss/{key}"},
        // The boss operations and other paths are not keys.
        MaskCase{"/api/autoboss/save", "/api/autoboss/save"},
        MaskCase{"/api/autoboss/remove", "/api/autoboss/remove"},
        MaskCase{"/api/autoboss/", "/api/autoboss/"}, MaskCase{"/api/autoboss", "/api/autoboss"},
        MaskCase{"/x/api/autoboss/0123abcd", "/x/api/autoboss/0123abcd"},
        MaskCase{"https://h/clientui/hybrid/index.html?t=45000",
                 "https://h/clientui/hybrid/index.html?t=45000"},
        MaskCase{"https://h", "https://h"}, MaskCase{"", ""},
        // Key-shaped values (32 hexadecimal digits or more) wherever they stand, plain or
        // percent-encoded; shorter runs stay.
        MaskCase{"/api//autoboss/0123456789abcdef0123456789ABCDEF", "/api//autoboss/{key}"},
        MaskCase{"/api/zusername/list;key=0123456789abcdef0123456789abcdef",
                 "/api/zusername/list;key={key}"},
        MaskCase{"/x0123456789abcdef0123456789abcdef0y?t=1", "/x{key}y?t=1"},
        MaskCase{"/a?t=%30123456789abcdef0123456789abcde%66", "/a?t={key}"},
        MaskCase{"/a#0123456789abcdef0123456789abcdef", "/a#{key}"},
        MaskCase{"/r/0123456789abcdef0123456789abcde.bin",
                 "/r/0123456789abcdef0123456789abcde.bin"},
        MaskCase{"/a%2F%zz%3", "/a%2F%zz%3"}));

}  // namespace
}  // namespace vintra
