// The load page's log while a run goes: lines in batches at the tick, the last progress only, row heights
// kept until the rows or the width change.
#include "frontend/LogFeed.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

class LogFeedTest : public QObject
{
    Q_OBJECT

private slots:
    void batchedLinesComeAtTheTickInOrderAndTheLastProgressOnly()
    {
        QListWidget log;
        TLogFeed feed(log);
        QStringList shown;
        for (int i = 0; i < 500; ++i) {
            feed.AddLine(QString::number(i), true);
            feed.SetProgress([&shown, i] { shown << QString::number(i); });
        }
        QCOMPARE(log.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(), 500, 5000);
        QCOMPARE(log.item(0)->text(), QStringLiteral("0"));
        QCOMPARE(log.item(499)->text(), QStringLiteral("499"));
        QCOMPARE(shown, QStringList{QStringLiteral("499")});
        // Outside a run a line is shown at once.
        feed.AddLine(QStringLiteral("now"), false);
        QCOMPARE(log.count(), 501);
    }

    void rowHeightsFollowTheWidthAndTheRows()
    {
        QListWidget log;
        log.setWordWrap(true);
        TLogFeed feed(log);
        const QString longLine = QString(40, u'x').append(u' ').repeated(8);
        feed.AddLine(QStringLiteral("short"), false);
        feed.AddLine(longLine, false);
        auto* heights = log.itemDelegate();
        QStyleOptionViewItem option;
        option.initFrom(&log);
        option.features |= QStyleOptionViewItem::WrapText;
        option.rect = QRect(0, 0, 120, 20);
        const auto narrowShort = heights->sizeHint(option, log.model()->index(0, 0));
        const auto narrowLong = heights->sizeHint(option, log.model()->index(1, 0));
        QVERIFY(narrowLong.height() > narrowShort.height());
        option.rect.setWidth(4000);
        QVERIFY(heights->sizeHint(option, log.model()->index(1, 0)).height() < narrowLong.height());
        // A row cleared and filled again with another text is measured again.
        log.clear();
        feed.AddLine(longLine, false);
        option.rect.setWidth(120);
        QCOMPARE(heights->sizeHint(option, log.model()->index(0, 0)), narrowLong);
        log.clear();
        feed.AddLine(QStringLiteral("short"), false);
        QCOMPARE(heights->sizeHint(option, log.model()->index(0, 0)), narrowShort);
    }
};

QTEST_MAIN(LogFeedTest)
#include "LogFeedTest.moc"
