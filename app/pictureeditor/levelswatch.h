#pragma once

#include <QAbstractButton>

// One of the picture editor's four level swatches: a square of the level's
// colour that a left click makes the left button's level and a right click
// the right button's. Tab reaches it, and Space or Enter on it choose it for
// the left button, as a left click does; it is a button for screen readers
// too, named after its level ("Black") and described by the buttons that
// paint with it. It marks them: L for the left button, R for the right.
class LevelSwatch : public QAbstractButton {
    Q_OBJECT
public:
    LevelSwatch(int level, QWidget* parent);

    int Level() const { return mLevel; }
    void SetMarks(bool left, bool right);

    QSize sizeHint() const override;

signals:
    void Chosen(int level, Qt::MouseButton button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int mLevel;
    bool mLeft = false;
    bool mRight = false;
};

// The name of a level, for labels and tooltips: "Black", "Grey", "Silver" or
// "White".
QString LevelName(int level);
