// The real ondulix program run as a process: printing to a PDF file from the
// command line, --help and --version, and mistakes on the command line.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The outcome of one run. status stays -1 when the run timed out or did not end normally, so such
// a run never passes a check for 0 or 2.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program at ONDULIX_PATH with folder as its working directory, so relative names such as
// out.pdf resolve inside it. It waits up to two minutes; a run still going then is killed and
// reaped, and its output is dropped.
Run Ondulix(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display. Pointing XDG_CONFIG_HOME
    // under folder keeps configuration the run reads or writes there inside the temporary folder.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ONDULIX_PATH), arguments);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash reports -1 rather than whatever exit code Qt gives for it.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace

class ProgramProcessTest : public QObject {
    Q_OBJECT

private slots:
    void printsToAOnePagePdf() {
        QTemporaryDir dir;
        // The sample is copied in so the command line can name it relatively, as a user in that
        // folder would.
        QVERIFY(QFile::copy(QStringLiteral(ONDULIX_SAMPLES_DIR "/hills.bmp"), dir.filePath(QStringLiteral("hills.bmp"))));
        const Run run = Ondulix({QStringLiteral("--print-to"), QStringLiteral("out.pdf"), QStringLiteral("hills.bmp")},
                                dir.path());
        QCOMPARE(run.status, 0);
        QFile pdf(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The [^s] after Page leaves out /Type /Pages, the page-tree node. "/Type /Pages" does not
        // match, while "/Type /Page" followed by a newline or space does, so the count is the
        // number of page objects.
        const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        QCOMPARE(QString::fromLatin1(bytes).count(page), 1);
        // The picture is drawn on the page, not only the page made.
        QVERIFY(bytes.contains("/Subtype /Image") || bytes.contains("/Subtype/Image"));
    }

    void helpAndVersionAnswerOnTheTerminal() {
        QTemporaryDir dir;
        const Run help = Ondulix({QStringLiteral("--help")}, dir.path());
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains("--print-to"));
        // Help goes to standard output and begins with the usage line.
        QVERIFY(help.out.startsWith("Usage: ondulix [options] [file]"));
        const Run version = Ondulix({QStringLiteral("--version")}, dir.path());
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith("ondulix "));
    }

    // Each row is a command line the program is expected to refuse.
    void mistakesEndWithAUsageStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")};
        QTest::newRow("print without file") << QStringList{QStringLiteral("--print")};
        QTest::newRow("two files") << QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.bmp")};
        QTest::newRow("printer without value") << QStringList{QStringLiteral("a.bmp"), QStringLiteral("--print-to")};
    }

    void mistakesEndWithAUsageStatus() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const Run run = Ondulix(arguments, dir.path());
        // Status 2 sets a usage mistake apart from success (0) and from a timeout or crash (-1); a
        // message on standard error is required too.
        QCOMPARE(run.status, 2);
        QVERIFY(!run.err.isEmpty());
    }
};

// No widgets are made in this process; the tests only start other processes.
QTEST_GUILESS_MAIN(ProgramProcessTest)
#include "ProgramProcessTest.moc"
