// The hourglass cursor around long operations.

#include "platform/busy_cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace tessaryn::platform {
namespace {

TEST(BusyCursor, ShownForTheScopeAndNestable)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const BusyCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // A load inside a save, say: the inner end must not take the cursor away early.
            const BusyCursor inner;
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace tessaryn::platform
