#pragma once

#include <QWidget>

// One of the picture editor's four level swatches: a square of the level's
// colour that a left click makes the left button's level and a right click
// the right button's. The swatch marks which buttons paint with it: L for the
// left button, R for the right.
class LevelSwatch : public QWidget {
    Q_OBJECT
public:
    LevelSwatch(int level, QWidget* parent);

    int Level() const { return mLevel; }
    void SetMarks(bool left, bool right);

    QSize sizeHint() const override;

signals:
    void Chosen(int level, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int mLevel;
    bool mLeft = false;
    bool mRight = false;
};

// The name of a level, for labels and tooltips: "Black", "Grey", "Silver" or
// "White".
QString LevelName(int level);
