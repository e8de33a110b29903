// The home page's speech-balloon popups: a frameless window that hangs from
// the control it belongs to, shaped as a rounded body with a pointer triangle
// towards that control. It never takes the focus from the main window; while
// CloseAfterDeactivate it closes on a click elsewhere, on Escape and when the
// program loses the focus.
#pragma once

#include "VtUtils.h"

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QPointer>
#include <QWidget>

class QFrame;

// Where a balloon of a given size goes for a control at a screen place, and
// its outline in the balloon's own coordinates. Body is the rounded
// rectangle (left, top, right, bottom as the edges' coordinates), Pointer the
// triangle's three points, Pos the window's screen position.
struct TShapeGeometry
{
    int BodyLeft = 0, BodyTop = 0, BodyRight = 0, BodyBottom = 0;
    QPolygon Pointer;
    QPoint Pos;
};
// The pointer is 20 pixels high and wide; 18 and 22 are its height less and
// plus 2.
TShapeGeometry VtShapeGeometry(TVtArrowPosition AP, const QSize &APopup, const QRect &AControlOnScreen);

class TShapeForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool CloseAfterDeactivate READ CloseAfterDeactivate WRITE SetCloseAfterDeactivate)

public:
    explicit TShapeForm(QWidget *parent = nullptr);
    ~TShapeForm() override;

    bool CloseAfterDeactivate() const { return FDeactivateClose; }
    void SetCloseAfterDeactivate(bool AValue) { FDeactivateClose = AValue; }

    // Fills the popup; nothing here.
    virtual void InitForm() {}
    // Outlines and places the popup for the control; nothing for the control
    // of the previous call. Force places it again whatever the control.
    void CreateShape(TVtArrowPosition AP, QWidget *AControl, bool AForce = false);
    QWidget *LastControl() const { return FLastControl; }
    // Forgets the control shaped for, so the next CreateShape runs.
    void ForgetShape() { FLastControl = nullptr; }
    const TShapeGeometry &Shape() const { return FShape; }

    QFrame *pnltop = nullptr;
    QFrame *pnlcenter = nullptr;
    QFrame *pnlbottom = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The popup lost the user's attention.
    void FormDeactivate();

private:
    bool FDeactivateClose = true;
    QPointer<QWidget> FLastControl;
    TShapeGeometry FShape;
    bool FHasShape = false;
    int FArrow = 0;
};
