// What a screen reader is given of the window, read in-process through the
// toolkit's accessibility interfaces: roles, names, relations, and the words
// that say what the colours say, state by state.

#include "Unit1.h"

#include "dialogscript.h"

#include "platform/qt/widget.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Stands for the credit line's caption, whatever its words.
const QString Credit = u"<credit>"_qs;

// Qt keeps the returned interface in its own cache, so no caller here deletes it. A null widget
// gives a null interface.
QAccessibleInterface *of(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Goes through the control's own widget. The screen `mOut` is read through `QtEditor` instead,
// which is why `widget()` treats it apart.
QAccessibleInterface *of(const TControl *control)
{
    return of(QtWidget(control));
}

// A null node, or one without a text interface, gives an empty string, so an empty result alone
// doesn't prove that text is supported.
QString textOf(QAccessibleInterface *node)
{
    QAccessibleTextInterface *text = node ? node->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

// The objects that `node` names under `relation`.
QList<QObject *> related(QAccessibleInterface *node, QAccessible::Relation relation)
{
    QList<QObject *> objects;
    // A relation without an interface is kept as a null entry, so it fails the list comparison
    // instead of vanishing from it.
    for (const auto &pair : node->relations(relation))
        objects.append(pair.first ? pair.first->object() : nullptr);
    return objects;
}

// One entry per row, blank ones included, so index 0 is row 1 and a position can be turned back
// into a row number.
QStringList rowDescriptions(const TForm1 &form)
{
    QStringList words;
    for (TLabel *row : form.ACodeString)
        words.append(of(row)->text(QAccessible::Description));
    return words;
}

// Gives the selected row counted from 1, 0 when none is selected, and -1 when several are. With
// rows 4 and 9 both selected, `found` becomes 4 and then -1, so a highlight left behind can't pass
// for a single one.
int selectedRow(const TForm1 &form)
{
    int found = 0;
    for (size_t i = 0; i < form.ACodeString.size(); ++i)
        if (of(form.ACodeString[i])->state().selected)
            found = found ? -1 : int(i) + 1;
    return found;
}

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again for each data row, so every case
    // starts from a fresh window at rest.
    void init();
    void cleanup();

    void readsWhatIsShown_data();
    void readsWhatIsShown();
    void labelsNameTheirControls();
    void codeViewIsOneList();
    void wordsFollowTheRun_data();
    void wordsFollowTheRun();
    void cutOffNumberReadsInFull();

private:
    QWidget *widget(const QString &name) const;

    // Owned by the fixture: made in `init()`, deleted in `cleanup()`, and null while the `_data`
    // functions run.
    TForm1 *form = nullptr;
};

void TestAccessible::init()
{
    form = new TForm1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(form)));
}

void TestAccessible::cleanup()
{
    delete form;
    form = nullptr;
}

// Turns a name from the data table into a widget of the current form. The table has to hold names
// because Qt Test fills it before `init()` has made the form.
QWidget *TestAccessible::widget(const QString &name) const
{
    if (name == u"form")
        return QtWidget(form);
    if (name == u"mOut")
        return QtEditor(form->mOut);
    // The name counts rows from 1 and the array from 0: "row 6" gives 6 after `mid(4)`, hence
    // index 5.
    if (name.startsWith(u"row "))
        return QtWidget(form->ACodeString.at(size_t(name.mid(4).toInt() - 1)));
    const std::pair<const char *, TControl *> fields[] = {
        {"Label4", form->Label4},       {"Label9", form->Label9}, {"Label3", form->Label3},
        {"Label2", form->Label2},       {"z_x", form->z_x},       {"Label8", form->Label8},
        {"CodePanel", form->CodePanel}, {"Panel2", form->Panel2}, {"TabSheet1", form->TabSheet1},
        {"TabSheet2", form->TabSheet2},
    };
    for (const auto &[field, control] : fields)
        if (name == QLatin1String(field))
            return QtWidget(control);
    // An unknown name ends here, and `readsWhatIsShown()` fails on the null with that name as its
    // message.
    return nullptr;
}

void TestAccessible::readsWhatIsShown_data()
{
    QTest::addColumn<QString>("control");
    // The role travels as an int, and the test casts the node's role the same way before
    // comparing.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // An empty value here means the text is not compared, not that it must be empty.
    QTest::addColumn<QString>("text");

    QTest::newRow("window") << u"form"_qs << int(QAccessible::Window) << u"Условный оператор. Двузначное ли число?"_qs
                            << QString();
    QTest::newRow("task line") << u"Label4"_qs << int(QAccessible::StaticText)
                               << u"Задание: определить является ли число двузначным."_qs
                               << u"Задание: определить является ли число двузначным."_qs;
    // The marker is swapped for the caption of `Label9` when the test runs, so new wording there
    // needs no change here.
    QTest::newRow("credit line") << u"Label9"_qs << int(QAccessible::StaticText)
                                 << Credit << Credit;
    QTest::newRow("memory heading, disabled") << u"Label3"_qs << int(QAccessible::StaticText) << u"Память:"_qs
                                              << u"Память:"_qs;
    QTest::newRow("X label, disabled") << u"Label2"_qs << int(QAccessible::StaticText) << u"X:"_qs << u"X:"_qs;
    // The cell's name comes from the label beside it, while its text is its own content, so the
    // two columns differ.
    QTest::newRow("memory cell") << u"z_x"_qs << int(QAccessible::EditableText) << u"X:"_qs << u"?!"_qs;
    QTest::newRow("screen label") << u"Label8"_qs << int(QAccessible::StaticText) << u"Экран:"_qs << u"Экран:"_qs;
    QTest::newRow("screen") << u"mOut"_qs << int(QAccessible::EditableText) << u"Экран:"_qs << QString();
    QTest::newRow("memory area") << u"Panel2"_qs << int(QAccessible::Grouping) << u"Память:"_qs << QString();
    QTest::newRow("code view") << u"CodePanel"_qs << int(QAccessible::List) << QString() << QString();
    QTest::newRow("row 6, blanks kept") << u"row 6"_qs << int(QAccessible::ListItem)
                                        << u"  if (x >= 10) and (x < 100) then"_qs
                                        << u"  if (x >= 10) and (x < 100) then"_qs;
    QTest::newRow("row 9, trailing blanks kept") << u"row 9"_qs << int(QAccessible::ListItem)
                                                 << u"    writeln('Не двузначное число');    "_qs
                                                 << u"    writeln('Не двузначное число');    "_qs;
    QTest::newRow("first page") << u"TabSheet1"_qs << int(QAccessible::Pane) << u"Демонстрация"_qs << QString();
    QTest::newRow("second page") << u"TabSheet2"_qs << int(QAccessible::Pane)
                                 << u"Скопировать текст программы"_qs << QString();
}

void TestAccessible::readsWhatIsShown()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget *w = widget(control);
    // Checked before the lookup so that a misspelt name in the table is reported as such, not as a
    // missing interface.
    QVERIFY2(w, qPrintable(control));
    QAccessibleInterface *node = of(w);
    QVERIFY(node && node->isValid());
    QCOMPARE(int(node->role()), role);
    if (name == Credit)
        name = ToQString(form->Label9->caption());
    if (text == Credit)
        text = ToQString(form->Label9->caption());
    QCOMPARE(node->text(QAccessible::Name), name);
    if (!text.isEmpty())
        QCOMPARE(textOf(node), text);
    // Every node is reachable from the window.
    QAccessibleInterface *up = node;
    // Climbs parent by parent. The loop stops at the form's own node, or with null when the chain
    // ends without meeting it; for the "window" row it stops at once.
    while (up && up->object() != QtWidget(form))
        up = up->parent();
    QVERIFY2(up, "not under the window");
}

void TestAccessible::labelsNameTheirControls()
{
    QAccessibleInterface *cell = of(form->z_x);
    // The relation is asked for from both ends: `Label` on a control gives the label that names
    // it, `Labelled` on a label gives the control it names. Each list must hold exactly one
    // object.
    QCOMPARE(related(cell, QAccessible::Label), QList<QObject *>{QtWidget(form->Label2)});
    QCOMPARE(related(of(form->Label2), QAccessible::Labelled), QList<QObject *>{QtWidget(form->z_x)});
    QCOMPARE(related(of(form->Label8), QAccessible::Labelled), QList<QObject *>{QtEditor(form->mOut)});
    QCOMPARE(related(of(form->Panel2), QAccessible::Label), QList<QObject *>{QtWidget(form->Label3)});
    QCOMPARE(related(of(form->Label3), QAccessible::Labelled), QList<QObject *>{QtWidget(form->Panel2)});
    // Labels that name nothing relate to nothing.
    QVERIFY(related(of(form->Label4), QAccessible::AllRelations).isEmpty());
    QVERIFY(related(of(form->Label9), QAccessible::AllRelations).isEmpty());
    // The cell has the editable text role in the table above, so this state is what tells a reader
    // that it can't be typed into.
    QVERIFY(cell->state().readOnly);
}

void TestAccessible::codeViewIsOneList()
{
    // The number column and the spacer are only drawn: the code view's
    // container holds the list alone.
    QAccessibleInterface *view = of(form->Panel8);
    QCOMPARE(view->childCount(), 1);
    QCOMPARE(view->child(0)->object(), QtWidget(form->CodePanel));
    QAccessibleInterface *list = of(form->CodePanel);
    QCOMPARE(list->childCount(), int(form->ACodeString.size()));
    const QStringList listing = ToQStringList(TForm1::LessonListing());
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *item = list->child(i);
        QCOMPARE(item->object(), QtWidget(form->ACodeString[size_t(i)]));
        QCOMPARE(item->text(QAccessible::Name), listing.at(i));
        // `child()` and `indexOfChild()` must agree, since a reader moves through the list with
        // both.
        QCOMPARE(list->indexOfChild(item), i);
        QVERIFY(item->state().selectable);
    }
    // The number column still knows its parent, but the parent doesn't count it as a child, hence
    // the -1.
    QCOMPARE(of(form->NPanel)->parent()->object(), QtWidget(form->Panel8));
    QCOMPARE(view->indexOfChild(of(form->NPanel)), -1);

    // The marked row is the selected item; a number outside the rows selects none.
    for (int n : {4, 9, 1, 10, 0, 11, -1}) {
        // All the numbers go to the same form, so each call must also clear the row before it: 10
        // is followed by 0, which has to leave nothing selected.
        form->HighlightLine(n);
        QCOMPARE(selectedRow(*form), n >= 1 && n <= 10 ? n : 0);
    }
}

void TestAccessible::wordsFollowTheRun_data()
{
    QTest::addColumn<QString>("typed");
    // How many times Next is clicked after Start; 0 is Start alone, and -1 means that Start isn't
    // clicked either.
    QTest::addColumn<int>("nexts");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("rows6to9");

    const QString idle = u"нет обращения"_qs;
    const QString written = u"только что записано"_qs;
    const QString read = u"только что прочитано"_qs;
    const QString runs = u"эта ветвь выполняется"_qs;
    const QString skipped = u"эта ветвь пропускается"_qs;
    const QStringList none{QString(), QString(), QString(), QString()};
    // The four entries are rows 6 to 9 in order: the condition, the statement under it, the `else`
    // and its statement. For 42 the condition holds, so row 7 runs and rows 8 and 9 are skipped.
    const QStringList twoDigit{u"условие истинно"_qs, runs, skipped, skipped};
    const QStringList notTwoDigit{u"условие ложно"_qs, skipped, runs, runs};

    QTest::newRow("at rest") << u"42"_qs << -1 << false << 0 << idle << none;
    QTest::newRow("after Start") << u"42"_qs << 0 << false << 4 << idle << none;
    QTest::newRow("after the read") << u"42"_qs << 1 << false << 5 << written << none;
    QTest::newRow("after the if, 42") << u"42"_qs << 2 << false << 6 << read << twoDigit;
    // 7 fails `x >= 10`, and 100 in the next case fails `x < 100` by one, so each half of the
    // condition is seen to be false on its own.
    QTest::newRow("after the if, 7") << u"7"_qs << 2 << false << 6 << read << notTwoDigit;
    QTest::newRow("after the if, 100") << u"100"_qs << 2 << false << 6 << read << notTwoDigit;
    QTest::newRow("then branch") << u"42"_qs << 3 << false << 7 << read << twoDigit;
    // The third Next lands on row 9 here and on row 7 for 42, while the descriptions stay as the
    // condition left them.
    QTest::newRow("else branch") << u"-10"_qs << 3 << false << 9 << read << notTwoDigit;
    // The fourth Next ends the run: selection, cell and rows must all read as they did at rest.
    // The Stop cases expect the same from the middle of a run.
    QTest::newRow("end of the run") << u"42"_qs << 4 << false << 0 << idle << none;
    QTest::newRow("Stop after the if") << u"42"_qs << 2 << true << 0 << idle << none;
    QTest::newRow("Stop after the read") << u"7"_qs << 1 << true << 0 << idle << none;
}

void TestAccessible::wordsFollowTheRun()
{
    QFETCH(QString, typed);
    QFETCH(int, nexts);
    QFETCH(bool, stopped);
    QFETCH(int, selected);
    QFETCH(QString, cell);
    QFETCH(QStringList, rows6to9);

    DialogScript dialogs;
    // The answer is queued before any click, so it is ready when a step opens the prompt. The "at
    // rest" case never uses it.
    dialogs.ok(typed);
    if (nexts >= 0)
        form->bbStart->click();
    for (int i = 0; i < nexts; ++i)
        form->bbNext->click();
    if (stopped)
        form->bbStop->click();

    QCOMPARE(selectedRow(*form), selected);
    QCOMPARE(of(form->z_x)->text(QAccessible::Description), cell);
    const QStringList words = rowDescriptions(*form);
    // `mid(5, 4)` takes indexes 5 to 8, which are rows 6 to 9.
    QCOMPARE(words.mid(5, 4), rows6to9);
    // No other row is ever described.
    for (int row : {1, 2, 3, 4, 5, 10})
        QVERIFY2(words.at(row - 1).isEmpty(), qPrintable(u"row "_qs + QString::number(row)));
}

void TestAccessible::cutOffNumberReadsInFull()
{
    // The lowest 32-bit integer, with its sign and ten digits, makes a long value for the cell. It
    // is set directly, without a run, and the cell must then describe itself as just written, as
    // it does after the read.
    form->ShowValue(form->z_x, u"-2147483648", true);
    QAccessibleInterface *cell = of(form->z_x);
    QCOMPARE(textOf(cell), u"-2147483648"_qs);
    QCOMPARE(cell->text(QAccessible::Name), u"X:"_qs);
    QCOMPARE(cell->text(QAccessible::Description), u"только что записано"_qs);
    // The end offset is exclusive: 1 to 5 skips the minus sign and gives the four characters at 1,
    // 2, 3 and 4.
    QCOMPARE(cell->textInterface()->text(1, 5), u"2147"_qs);
    QCOMPARE(cell->textInterface()->characterCount(), 11);
}

// Supplies `main()` with the application object the widgets need. The moc include below has to
// stay because the `Q_OBJECT` class is declared in a source file.
QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
