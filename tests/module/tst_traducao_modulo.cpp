// Qt's own texts in the module's language (Brazilian Portuguese) under a C locale, whoever owns
// the application object: the module's own one, a host's without translations, a host's that
// installed its own. The module is loaded with dlopen, as a host loads it.

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTranslator>

#include <dlfcn.h>

namespace {

const char* const contexto = "QCommandLineParser";
const char* const original = "Displays help on commandline options.";
const QString traduzido = QStringLiteral("Mostra a ajuda nas opções da linha de comando.");

QString texto() {
    return QCoreApplication::translate(contexto, original);
}

class Modulo {
public:
    Modulo() : alca_(dlopen(PE_MODULO_SO, RTLD_NOW | RTLD_LOCAL)) {}
    ~Modulo() { descarregar(); }
    bool carregado() const { return alca_ != nullptr; }
    void descarregar() {
        if (alca_)
            dlclose(alca_);
        alca_ = nullptr;
    }

private:
    void* alca_;
};

// A host's own translations: every text gets its mark.
class TraducaoHospedeiro : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* fonte, const char*, int) const override {
        return QStringLiteral("[hospedeiro] ") + QLatin1String(fonte);
    }
};

} // namespace

class TstTraducaoModulo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aplicacaoDoModulo() {
        QVERIFY(!QCoreApplication::instance());
        Modulo modulo;
        QVERIFY(modulo.carregado());
        QVERIFY(qobject_cast<QApplication*>(QCoreApplication::instance()));
        QCOMPARE(texto(), traduzido);
        QCOMPARE(QLocale().monthName(12), QStringLiteral("dezembro"));
        modulo.descarregar();
        QVERIFY(!QCoreApplication::instance());
    }

    void hospedeiroSemTraducao() {
        int argc = 1;
        char nome[] = "hospedeiro";
        char* argv[] = {nome, nullptr};
        QApplication aplicacao(argc, argv);
        QCOMPARE(texto(), QLatin1String(original));
        Modulo modulo;
        QVERIFY(modulo.carregado());
        QCOMPARE(texto(), traduzido);
        // The host's own locale is left alone.
        QCOMPARE(QLocale().monthName(12), QLocale::system().monthName(12));
        modulo.descarregar();
        QCOMPARE(texto(), QLatin1String(original));
    }

    void hospedeiroComTraducao() {
        int argc = 1;
        char nome[] = "hospedeiro";
        char* argv[] = {nome, nullptr};
        QApplication aplicacao(argc, argv);
        TraducaoHospedeiro propria;
        QVERIFY(QCoreApplication::installTranslator(&propria));
        Modulo modulo;
        QVERIFY(modulo.carregado());
        QCOMPARE(texto(), QStringLiteral("[hospedeiro] ") + QLatin1String(original));
        modulo.descarregar();
        QCOMPARE(texto(), QStringLiteral("[hospedeiro] ") + QLatin1String(original));
    }
};

QTEST_APPLESS_MAIN(TstTraducaoModulo)
#include "tst_traducao_modulo.moc"
