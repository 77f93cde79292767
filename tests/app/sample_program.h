#pragma once
// The whole program on the sample diary, started as a person starts it and showing
// 24 December 2026, for tests that walk its windows.

#include "app/application.h"
#include "session/session.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace tessaryn::test {

class SampleProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program.Show();
        session.SetShownDate(QDate(2026, 12, 24));
    }

    QTemporaryDir dir;
    TestServices services;
    app::Application program{services.Services(), {TESSARYN_SOURCE_DIR "/examples/sample.ivr"},
                              dir.filePath("Ivarel.Ini").toStdString()};
    session::Session &session = program.Session();
    platform::ScriptedDialogs &dialogs = services.dialogs;
};

} // namespace tessaryn::test
