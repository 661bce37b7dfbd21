/*
 * Pins down two rules for loading images: which size in physical pixels a picture is decoded at,
 * and which addresses may be fetched at all.
 */
#include "shared/widgets/image_loading.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ImageLoading, DecodeSizeIsTruncatedPhysicalPixels) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double logical, ratio;
        int expected;
    };
    // The product is cut off, not rounded: 45 * 1.25 = 56.25 gives 56. The answer is -1 when no
    // usable size results, which includes 0.4, as it would be cut to 0 pixels.
    const std::vector<Case> cases = {{48, 1.5, 72},  {45, 1.25, 56}, {100, 1.0, 100}, {inf, 1.5, -1},
                                     {nan, 2.0, -1}, {0, 2.0, -1},   {-5, 1.0, -1},   {0.4, 1.0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageLoading::decodeDimension(c.logical, c.ratio), c.expected) << c.logical << "x" << c.ratio;
}

TEST(ImageLoading, OnlyHttpAddressesAreFetched) {
    // Spaces around the address and a scheme in capitals are accepted.
    for (const char* yes : {"http://127.0.0.1:8080/logo.png", "https://image.example/p.jpg", " HTTPS://a.b/c "})
        EXPECT_TRUE(ImageLoading::isFetchable(yes)) << yes;
    for (const char* no : {"", "   ", "file:///etc/passwd", "/tmp/logo.png", "ftp://a.b/c", "qrc:/x.png",
                           "data:image/png;base64,AAAA", "http://", "javascript:alert(1)"})
        EXPECT_FALSE(ImageLoading::isFetchable(no)) << no;
}
