// A four-part IPv4 address field: four digit-only boxes of 0 to 255 between dots, in one frame.
// Three digits or a dot move on to the next box, Backspace in an empty box moves back, Tab leaves
// the field, and a pasted address fills all four boxes.
#pragma once

#include <array>

#include <QString>
#include <QWidget>

class QLineEdit;

class CIpAddressField : public QWidget
{
    Q_OBJECT

public:
    explicit CIpAddressField(QWidget* parent = nullptr);

    // "" when every box is empty, else "a.b.c.d" with each box's number; a box left empty stays
    // empty ("10..0.1"), so that no check takes a half-typed address for a whole one.
    QString Text() const;
    // A dotted address fills the four boxes; any other text empties them.
    void SetText(const QString& text);
    void Clear();

    QLineEdit* Part(int index) const { return m_parts.at(static_cast<size_t>(index)); }

signals:
    void TextEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int IndexOf(QObject* part) const;
    void OnPartEdited(int index);
    void FocusPart(int index, bool selectAll);
    void Arrange();

    std::array<QLineEdit*, 4> m_parts{};
};
