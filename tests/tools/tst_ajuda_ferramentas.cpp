// The programs' help under a C locale: Qt's own parts of it (usage line, option titles, the help
// option) in Portuguese, like the rest of the program. Without a display the window programs
// still answer --help and refuse the rest in one line, where Qt would abort them.

#include <QProcess>
#include <QTest>

#include <utility>

// Each row starts a program as a process of its own, with an environment made for the case, so
// locale and display settings of the machine running the tests do not decide the result.
class TstAjudaFerramentas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ajudaEmPortugues_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("erp-host") << QStringLiteral(PE_ERP_HOST) << QStringList{"--help"};
        QTest::newRow("pesquisa-demo") << QStringLiteral(PE_PESQUISA_DEMO) << QStringList{"--help"};
        // The help asked for here is that of the subcommand, so r213 comes before the option.
        QTest::newRow("preembarque r213")
            << QStringLiteral(PE_PREEMBARQUE) << QStringList{"r213", "--help"};
    }
    void ajudaEmPortugues() {
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LANG and the single LC_ categories, so Portuguese text cannot come from
        // the machine's locale.
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        // With the offscreen platform no display is needed, which leaves the language as the one
        // thing tested here; semTela covers the missing display.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, argumentos);
        QVERIFY(processo.waitForFinished(30000));
        const QString ajuda = QString::fromUtf8(processo.readAllStandardOutput());
        QVERIFY2(ajuda.contains(QStringLiteral("Opções:")), qPrintable(ajuda));
        QVERIFY2(ajuda.contains(QLatin1String("Mostra a ajuda")), qPrintable(ajuda));
        // A half-translated help would pass the two checks above, so the English wording must be
        // absent as well.
        for (const char* ingles : {"Usage:", "Options:", "Displays help"})
            QVERIFY2(!ajuda.contains(QLatin1String(ingles)), qPrintable(ajuda));
    }

    void semTela_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("erro");
        for (const auto& [nome, programa] :
             {std::pair{"erp-host", PE_ERP_HOST}, std::pair{"pesquisa-demo", PE_PESQUISA_DEMO}}) {
            QTest::addRow("%s --help", nome)
                << QString(programa) << QStringList{"--help"} << 0 << "Opções:" << QString();
            // Without arguments the program goes on to its windows, and has to end with status 1
            // and its own message.
            QTest::addRow("%s windows", nome)
                << QString(programa) << QStringList() << 1 << QString()
                << QString(nome) + ": não há tela para as janelas";
        }
        QTest::newRow("erp-host --version")
            << QStringLiteral(PE_ERP_HOST) << QStringList{"--version"} << 0 << "erp-host 0."
            << QString();
    }
    void semTela() {
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, saida);
        QFETCH(QString, erro);
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run under "offscreen" would otherwise pass that on, and
        // the windows would open without a display.
        for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambiente.remove(QLatin1String(variavel));
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, argumentos);
        QVERIFY(processo.waitForFinished(30000));
        const QString textoSaida = QString::fromUtf8(processo.readAllStandardOutput());
        const QString textoErro = QString::fromUtf8(processo.readAllStandardError());
        // An abort inside Qt ends the process by a signal, which QProcess reports as CrashExit;
        // this tells it from a refusal with an exit code.
        QCOMPARE(processo.exitStatus(), QProcess::NormalExit);
        QVERIFY2(processo.exitCode() == estado, qPrintable(textoErro));
        QVERIFY2(textoSaida.contains(saida), qPrintable(textoSaida));
        if (erro.isEmpty())
            return;
        QVERIFY2(textoErro.startsWith(erro), qPrintable(textoErro));
        // One line break means one complete line, with no Qt diagnostics around it.
        QCOMPARE(textoErro.count(QLatin1Char('\n')), 1);
    }
};

QTEST_GUILESS_MAIN(TstAjudaFerramentas)
#include "tst_ajuda_ferramentas.moc"
