#pragma once

// What a user does with the mouse, as the window tests do it.

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace testsupport {

// A click on an option button's round mark, where the user aims.
inline void clickMark(QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect mark = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, mark.center());
}

} // namespace testsupport
