#pragma once

// The window a test drives, shown and active as the user finds it after the
// start, so that a key typed goes to its focus; its widgets at hand by
// control id, and the message boxes it shows. A fixture derives from it (a
// GoogleTest fixture beside testing::Test), or a helper that makes a fresh
// window for each run.
//
// Window is the running window, mainwindow::Window: anything whose show()
// shows it and whose form() is its forms::QtForm. A template, so that this
// target, which the tests of forms/qt and of the start link too, links no
// window.

#include "testsupport/gui.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include <vector>

namespace testsupport {

template <typename Window>
class ShownWindow {
public:
    ShownWindow()
    {
        m_window.show();
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

protected:
    QMainWindow &window() { return m_window.form().window(); }

    // A control's widget as the type a test reads it as.
    template <typename Widget = QLineEdit, typename Id>
    Widget *widget(Id id)
    {
        return qobject_cast<Widget *>(m_window.form().widget(id));
    }

    // An option button chosen with a click on its mark, as a user does.
    template <typename Id>
    void choose(Id option)
    {
        clickMark(widget<QRadioButton>(option));
    }

    // The message boxes on screen, in the order the window made them.
    std::vector<QMessageBox *> shownBoxes()
    {
        const QMainWindow &shown = window();
        std::vector<QMessageBox *> boxes;
        for (QMessageBox *box : shown.findChildren<QMessageBox *>()) {
            if (box->isVisible())
                boxes.push_back(box);
        }
        return boxes;
    }

    // The first of them, or none.
    QMessageBox *shownBox()
    {
        const std::vector<QMessageBox *> boxes = shownBoxes();
        return boxes.empty() ? nullptr : boxes.front();
    }

    Window m_window;
};

} // namespace testsupport
