// The smallest program that opens a window like the lesson's: an empty,
// fixed-size top-level widget and nothing else. The lesson's start-up time and
// memory are quoted against this one.
//
// With --label the window also shows one line of text: the same yardstick
// plus what drawing any text at all costs (the font configuration, the font
// database, one font file, shaping and glyph rendering).

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(906, 541);
    if (withLabel)
        (new QLabel(QStringLiteral("Условный оператор"), &window))->move(10, 10);
    window.show();
    return application.exec();
}
