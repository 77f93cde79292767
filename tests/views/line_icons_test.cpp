#include "views/line_icons.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace tessaryn::views {
namespace {

const std::vector<IconId> kPictures = {IconId::Bell,      IconId::Candle,    IconId::Chevron,   IconId::Crossed,
                                       IconId::Memo,      IconId::Priority1, IconId::Priority2, IconId::Priority3,
                                       IconId::Priority4, IconId::Priority5, IconId::Priority6, IconId::Priority7,
                                       IconId::Priority8, IconId::Priority9};

IconId Priority(int p) { return static_cast<IconId>(static_cast<int>(IconId::Priority1) + p - 1); }

int OpaquePixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
    return count;
}

bool AnyPixelVisible(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(LineIcons, SizesAreTheOnesTheLineLayoutCountsOn)
{
    EXPECT_EQ(IconSize(IconId::Memo), QSize(9, 12));
    EXPECT_EQ(IconSize(IconId::Clear), QSize(10, 12));
    for (IconId id : kPictures) {
        if (id != IconId::Memo) {
            EXPECT_EQ(IconSize(id), QSize(10, 12)) << static_cast<int>(id);
        }
    }
}

TEST(LineIcons, PixmapFollowsTheDevicePixelRatio)
{
    struct Case {
        IconId id;
        qreal ratio;
        QSize pixels;
    };
    const Case cases[] = {
        {IconId::Bell, 1.0, {10, 12}},  {IconId::Bell, 2.0, {20, 24}},   {IconId::Bell, 1.5, {15, 18}},
        {IconId::Memo, 1.0, {9, 12}},   {IconId::Memo, 2.0, {18, 24}},   {IconId::Memo, 3.0, {27, 36}},
        {IconId::Clear, 2.0, {20, 24}}, {IconId::Priority7, 3.0, {30, 36}},
    };
    for (const Case &c : cases) {
        const QPixmap pixmap = LineIcon(c.id, c.ratio);
        EXPECT_EQ(pixmap.size(), c.pixels) << static_cast<int>(c.id) << " at " << c.ratio;
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), c.ratio);
        // What a painter lays out with: the device-independent size is the same at every ratio.
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), IconSize(c.id));
    }
}

TEST(LineIcons, ClearIsBlankAndEveryOtherPictureHasOpaquePixels)
{
    for (qreal ratio : {1.0, 2.0}) {
        EXPECT_FALSE(AnyPixelVisible(LineIcon(IconId::Clear, ratio))) << ratio;
        for (IconId id : kPictures)
            EXPECT_GT(OpaquePixels(LineIcon(id, ratio)), 0) << static_cast<int>(id) << " at " << ratio;
    }
}

TEST(LineIcons, NinePriorityPicturesAreAllDifferent)
{
    for (qreal ratio : {1.0, 2.0})
        for (int a = 1; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b)
                EXPECT_NE(LineIcon(Priority(a), ratio).toImage(), LineIcon(Priority(b), ratio).toImage())
                    << a << " and " << b << " at " << ratio;
}

TEST(LineIcons, PicturesAreCachedPerIconAndRatio)
{
    EXPECT_EQ(LineIcon(IconId::Candle, 2.0).cacheKey(), LineIcon(IconId::Candle, 2.0).cacheKey());
    EXPECT_EQ(LineIcon(IconId::Candle).cacheKey(), LineIcon(IconId::Candle, 1.0).cacheKey());
    EXPECT_NE(LineIcon(IconId::Candle, 1.0).cacheKey(), LineIcon(IconId::Candle, 2.0).cacheKey());
    EXPECT_NE(LineIcon(IconId::Candle, 2.0).cacheKey(), LineIcon(IconId::Bell, 2.0).cacheKey());
}

} // namespace
} // namespace tessaryn::views
