// The window under a German locale: the decimal separator is the comma, so the
// default texts are rejected and comma texts read.
#include "ui/forms/main_window.h"
#include "ui/framework/application.h"
#include "tests/support/window_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// main runs this class under de_DE.UTF-8, so the window reads numbers with a comma as the decimal
// separator.
class LocaleTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void DefaultTextsGiveTheInputMessage();
    void CommaTextsRead();
};

void LocaleTest::DefaultTextsGiveTheInputMessage()
{
    // This first confirms that the locale really took effect; otherwise neither test would say
    // anything about comma input.
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    WindowUnderTest& window = Fixture();
    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    // The default texts use full stops, which this locale rejects. The run ends with the input
    // message, and no report is written.
    QTest::mouseClick(window.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].text, QStringLiteral("Input data is not proper, change and try again!"));
    QVERIFY(!window.Folder().exists(QStringLiteral("result.txt")));
}

void LocaleTest::CommaTextsRead()
{
    WindowUnderTest& window = Fixture();
    // Only Edit1 to Edit10 are changed. Edit11 keeps "result.txt" with its dot, so the report
    // still goes to the same file.
    for (int field = 1; field <= 10; ++field) {
        auto* edit = window.Find<QLineEdit>(("Edit" + QByteArray::number(field)).constData());
        // Each full stop becomes a comma, so the default "6.5" becomes "6,5".
        edit->setText(edit->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    QCOMPARE(window.Find<QLineEdit>("Edit1")->text(), QStringLiteral("6,5"));
    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    QTest::mouseClick(window.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    // A completion dialog titled "Finsh" shows that the run got past input checking.
    QCOMPARE(boxes.Seen()[0].title, QStringLiteral("Finsh"));
    // The report repeats the inputs in the locale's form, so "6,5" must appear in it.
    QVERIFY(ReadFile(window.Folder().filePath(QStringLiteral("result.txt"))).contains("6,5"));
}

int main(int argc, char** argv)
{
    return RunWindowTests<LocaleTest>(argc, argv, "de_DE.UTF-8");
}

#include "locale_test.moc"
