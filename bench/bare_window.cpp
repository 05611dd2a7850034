// The smallest program that opens a window like the lesson's: an empty,
// fixed-size top-level widget and nothing else. The lesson's start-up time and
// memory are quoted against this one.
//
// With --label the window also shows one line of text: the same yardstick
// plus what drawing any text at all costs (the font configuration, the font
// database, one font file, shaping and glyph rendering).
//
// With --controls it shows the toolkit's own widgets of the kinds the lesson
// shows at start, in the lesson's faces and nothing of the lesson itself:
// tabs, labels in the regular and the bold face, a read-only text box in the
// bold monospaced face with a vertical scroll bar, and a button. What the
// toolkit alone needs for such a window: the floor under the lesson's memory.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>

#include <cstring>

namespace {

QFont Face(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void AddControls(QWidget &window)
{
    auto *tabs = new QTabBar(&window);
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->addTab(QStringLiteral("Демонстрация"));
    tabs->addTab(QStringLiteral("Скопировать текст программы"));
    tabs->setGeometry(2, 0, 902, 22);

    auto *task = new QLabel(QStringLiteral("Задание: определить является ли число двузначным."), &window);
    task->setFont(Face(QStringLiteral("Tahoma"), 19, false));
    task->setGeometry(10, 30, 880, 24);

    auto *name = new QLabel(QStringLiteral("X:"), &window);
    name->setFont(Face(QStringLiteral("Tahoma"), 24, true));
    name->setGeometry(630, 60, 40, 30);

    auto *screen = new QPlainTextEdit(&window);
    screen->setFont(Face(QStringLiteral("Courier New"), 27, true));
    screen->setReadOnly(true);
    screen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    screen->setPlainText(QStringLiteral("Введите x: 42\nДвузначное число"));
    screen->setGeometry(490, 300, 400, 190);

    auto *button = new QPushButton(QStringLiteral("Старт"), &window);
    button->setFont(Face(QStringLiteral("Tahoma"), 19, true));
    button->setGeometry(10, 495, 120, 40);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const bool withControls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(906, 541);
    if (withLabel)
        (new QLabel(QStringLiteral("Условный оператор"), &window))->move(10, 10);
    if (withControls)
        AddControls(window);
    window.show();
    return application.exec();
}
