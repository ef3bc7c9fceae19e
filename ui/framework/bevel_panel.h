// A panel framed by an outer and an inner one-pixel bevel, each raised, lowered
// or absent; its children are placed by absolute position.
#pragma once

#include <QWidget>

class BevelPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Bevel bevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ BevelInner WRITE setBevelInner)

public:
    enum Bevel { None, Raised, Lowered };
    Q_ENUM(Bevel)

    explicit BevelPanel(QWidget* parent = nullptr);

    Bevel BevelOuter() const { return m_outer; }
    Bevel BevelInner() const { return m_inner; }
    void setBevelOuter(Bevel bevel);
    void setBevelInner(Bevel bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel m_outer = Raised;
    Bevel m_inner = None;
};
