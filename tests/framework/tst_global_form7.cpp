// The base window: its frame, Enter as a field-advancing key, and the key flag services.

#include "base/Erros.h"
#include "framework/C_Global_Form7.h"

#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace pe;

namespace {

// Checks the base window through a small subclass that puts three line edits and a grid on it, so
// that key strokes have somewhere to land. Each test gets a fresh, active window from init, sends
// keys to one control, and then looks at which control holds the focus and what the control itself
// received. The flag tests call the window's services directly on a new three-field dataset and
// compare the flags left in it.
class JanelaCampos : public TCF_Global_Form7 {
public:
    JanelaCampos() {
        for (int i = 0; i < 3; ++i) {
            auto* campo = new QLineEdit(this);
            campo->setObjectName(QStringLiteral("campo%1").arg(i));
            // The tops are 50, 80 and 110, all below the 37-pixel tool bar panel.
            campo->setGeometry(10, 50 + 30 * i, 100, 22);
            campos.push_back(campo);
        }
        // Created after the line edits, so it follows them in the tab chain. The window is the Qt
        // parent of the grid and the edits and deletes them with itself.
        grade = new QTableView(this);
        grade->setGeometry(150, 50, 300, 150);
        modelo.setRowCount(2);
        modelo.setColumnCount(3);
        grade->setModel(&modelo);
    }
    std::vector<QLineEdit*> campos;
    QTableView* grade;
    QStandardItemModel modelo;
};

// A and B start with the same flags; C also has pfHidden, which shows whether a service that
// changes the key flags leaves an unrelated flag in place.
ConjuntoDados tresCampos() {
    const FlagsProvedor padrao = FlagsProvedor(pfInUpdate) | pfInWhere;
    return ConjuntoDados({{QStringLiteral("A"), padrao, true},
                          {QStringLiteral("B"), padrao, true},
                          {QStringLiteral("C"), padrao | pfHidden, true}});
}

} // namespace

class TstGlobalForm7 : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelaCampos> janela_;

private Q_SLOTS:
    void init() {
        janela_ = std::make_unique<JanelaCampos>();
        janela_->show();
        janela_->activateWindow();
        // hasFocus is true only inside the active window, so the tests wait for activation before
        // they send keys.
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void cleanup() { janela_.reset(); }

    void aparencia() {
        JanelaCampos& j = *janela_;
        QCOMPARE(j.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(j.size(), QSize(615, 335));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(j.minimumSize(), j.maximumSize());
        auto* barra = j.findChild<QFrame*>(QStringLiteral("Panel_ToolBar"));
        QVERIFY(barra);
        QCOMPARE(barra->geometry(), QRect(0, 0, 615, 37));
        QCOMPARE(barra->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(j.findChild<QFrame*>(QStringLiteral("Panel_TopToolBar"))->height(), 5);
        QCOMPARE(j.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->geometry(),
                 QRect(0, 5, 615, 30));
        QCOMPARE(j.findChild<QFrame*>(QStringLiteral("Bevel_Panel"))->geometry(),
                 QRect(0, 34, 615, 3));
        QCOMPARE(j.findChild<QWidget*>(QStringLiteral("Template_Separator1"))->width(), 4);
        QCOMPARE(j.findChild<QFrame*>(QStringLiteral("Panel_Separator_1"))->size(), QSize(1, 26));
        QCOMPARE(j.font().pointSize(), 8);
    }

    void enterAvanca_data() {
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("para");
        QTest::newRow("proximo") << 0 << 1;
        // Field 2 wraps to field 0 only while the grid is out of the tab chain; otherwise the grid
        // would come next.
        QTest::newRow("ultimo volta ao primeiro") << 2 << 0;
    }

    void enterAvanca() {
        QFETCH(int, de);
        QFETCH(int, para);
        // The grid takes no part here: out of the tab chain.
        janela_->grade->setFocusPolicy(Qt::NoFocus);
        QLineEdit* origem = janela_->campos[size_t(de)];
        origem->setFocus();
        origem->setText(QStringLiteral("x"));
        // A line edit emits returnPressed when it receives Enter, so a count of zero shows that
        // the window consumed the key before the field saw it.
        QSignalSpy enter(origem, &QLineEdit::returnPressed);
        QTest::keyClick(origem, Qt::Key_Return);
        QVERIFY(janela_->campos[size_t(para)]->hasFocus());
        QCOMPARE(origem->text(), QStringLiteral("x"));
        QCOMPARE(enter.count(), 0);
    }

    void outrasTeclasPassam() {
        QLineEdit* campo = janela_->campos[0];
        campo->setFocus();
        QTest::keyClicks(campo, QStringLiteral("ab"));
        QCOMPARE(campo->text(), QStringLiteral("ab"));
        QTest::keyClick(campo, Qt::Key_Escape);
        QVERIFY(janela_->isVisible());
        QVERIFY(campo->hasFocus());
        QTest::keyClick(campo, Qt::Key_Tab);
        QVERIFY(janela_->campos[1]->hasFocus());
    }

    void enterNaGrade_data() {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("esperada");
        QTest::newRow("anda uma coluna") << 0 << 1;
        QTest::newRow("ultima volta a zero") << 2 << 0;
    }

    void enterNaGrade() {
        QFETCH(int, coluna);
        QFETCH(int, esperada);
        QTableView* grade = janela_->grade;
        grade->setFocus();
        // Starts in row 1, so the wrap from column 2 to column 0 is seen to stay in the same row.
        grade->setCurrentIndex(janela_->modelo.index(1, coluna));
        QSignalSpy ativado(grade, &QTableView::activated);
        QTest::keyClick(grade, Qt::Key_Return);
        QVERIFY(grade->hasFocus());
        QCOMPARE(grade->currentIndex(), janela_->modelo.index(1, esperada));
        // The grid received the Enter too.
        QCOMPARE(ativado.count(), 1);
    }

    void setFlagKey_data() {
        QTest::addColumn<QStringList>("chaves");
        QTest::addColumn<QList<int>>("flags"); // A, B, C
        const int uw = pfInUpdate | pfInWhere;
        const int chave = pfInUpdate | pfInWhere | pfInKey;
        QTest::newRow("lista vazia") << QStringList() << QList<int>{uw, uw, uw | pfHidden};
        QTest::newRow("uma chave")
            << QStringList{"A"} << QList<int>{chave, pfInUpdate, pfInUpdate | pfHidden};
        // The order matters. The results fit a pass per name that gives its field pfInWhere and
        // pfInKey and takes pfInWhere from the others: A first becomes the full key, then B does
        // and A is left with pfInUpdate and pfInKey. The last name alone keeps pfInWhere.
        QTest::newRow("A depois B")
            << QStringList{"A", "B"}
            << QList<int>{pfInUpdate | pfInKey, chave, pfInUpdate | pfHidden};
        QTest::newRow("B depois A")
            << QStringList{"B", "A"}
            << QList<int>{chave, pfInUpdate | pfInKey, pfInUpdate | pfHidden};
        // Names are matched by case. A name that matches no field still costs all three fields
        // their pfInWhere, unlike the empty list.
        QTest::newRow("minuscula nao casa")
            << QStringList{"a"} << QList<int>{pfInUpdate, pfInUpdate, pfInUpdate | pfHidden};
    }

    void setFlagKey() {
        QFETCH(QStringList, chaves);
        QFETCH(QList<int>, flags);
        ConjuntoDados dados = tresCampos();
        janela_->SetFlagKey(dados, chaves);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(int(dados.campos()[size_t(i)].ProviderFlags), flags[i]);
    }

    void setFlagField() {
        ConjuntoDados dados = tresCampos();
        // An empty list of names touches no field.
        janela_->SetFlagField(dados, {}, pfHidden);
        QCOMPARE(int(dados.campos()[0].ProviderFlags), pfInUpdate | pfInWhere);

        // Stays empty if nothing is thrown, which makes the check for 'X' below fail.
        QString mensagem;
        try {
            janela_->SetFlagField(dados, {"A", "X", "B"}, FlagsProvedor(pfHidden));
        } catch (const Erro& erro) {
            mensagem = erro.mensagem();
        }
        QVERIFY(mensagem.contains(QLatin1String("'X'")));
        // The names are handled in order and the call stops at the unknown one: A has already had
        // its flags replaced by pfHidden and its Required cleared, with no rollback, while B,
        // listed after X, is untouched.
        QCOMPARE(int(dados.campos()[0].ProviderFlags), int(pfHidden));
        QVERIFY(!dados.campos()[0].Required);
        QCOMPARE(int(dados.campos()[1].ProviderFlags), pfInUpdate | pfInWhere);
        QVERIFY(dados.campos()[1].Required);
    }
};

QTEST_MAIN(TstGlobalForm7)
#include "tst_global_form7.moc"
