#pragma once

// The feedback page: three buttons, for something the user likes, something
// the user does not like and a suggestion; each opens a new message to the
// maker's support address with a prepared subject and body in the user's
// mail client.
//
// Commands (Tag, then Update): 0 set up, 1 take the colours and sizes of
// the look, 6 light the three buttons and put them out again.

#include "frame.h"

#include <QString>
#include <QUrl>
#include <array>

class Panel;
class QLabel;

namespace PageWidgets {
class LineButton;
}

class TFeedback : public TFrame {
    Q_OBJECT
public:
    explicit TFeedback(QWidget *parent);
    void Update() override;

    // The prepared message of row 0 (smile), 1 (frown) or 2 (suggestion):
    // the support address, the subject and the body, the body followed by
    // two line breaks written line feed, carriage return.
    static QUrl Message(int row);

    // One row: its button and its two labels.
    struct FeedbackRow {
        PageWidgets::LineButton *btn = nullptr;
        QLabel *lblUp = nullptr;
        QLabel *lblDown = nullptr;
    };

    Panel *pnlFeedback = nullptr;
    std::array<FeedbackRow, 3> Rows{}; // smile, frown, suggestion
};
