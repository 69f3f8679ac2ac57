// Opening the land plot card as declared (the skeleton builds every component of the declaration, binds
// the editors and applies the view mode's rules; the card's own steps, which read the server, left out)
// beside building the same widgets by hand: the same
// editors bound to the same fields, the same groups, page control, dock site and buttons. The goal is
// that the declared card costs at most 1.2 times the hand-built one. Process CPU beside wall time.
//
// Run:  build/bench/client/bench_card_form
#include "client/forms/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::client;

namespace {

// Both benchmarks call this before they make a widget, because Qt needs a QApplication to exist
// first. The static pointer makes the application once per program run, and it is not deleted, so
// a later call only returns the same object.
QApplication& App()
{
    // QApplication keeps a reference to argc and uses the argv array for as long as it lives, so
    // both have to be static rather than locals of the first call.
    static int argc = 1;
    static char name[] = "bench_card_form";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform plugin is chosen while the application is constructed, so the variable must
        // be set before that. With offscreen the run needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Editors find their fields by these names, so every field BuildByHand binds has to be listed
// here.
const char* const kFields[] = {"ID", "NKar", "S", "SpState_ID", "NReestr", "DReestr", "SpReestr_ID", "SpPodReestr_ID", "JilStroy",
    "IndJilStroy", "IsNoReg", "IsSMBusiness", "Area", "SpKvartal_id", "KNum", "KNumDat", "Kadastr", "CadastrCost", "SpKatZem_ID",
    "BalZName", "BalID", "ArID", "ArName", "DogNum", "Descript", "OtherInfo", "Prim", "BegDat", "SpCreateReason_ID", "EndDat",
    "SpArhReason_ID"};

// One stored row in memory, made before the timed loop and shared by all its iterations, so
// neither card's time includes filling a dataset. Only ID and NKar get values.
struct TLandRow {
    db::TMemDataSet DS;
    TLandRow()
    {
        // The type follows from the name: SpState_ID, SpKvartal_id, ID, BalID and ArID become
        // integers, while Area or BegDat become strings. endsWith is case-sensitive, hence the
        // separate test for "_id", and BalID and ArID have no underscore, so they are compared
        // whole. The size 60 is passed for both types.
        for (const char* f : kFields)
            DS.AddField(QString::fromLatin1(f),
                QByteArray(f).endsWith("_ID") || QByteArray(f) == "ID" || QByteArray(f) == "BalID" || QByteArray(f) == "ArID"
                        || QByteArray(f).endsWith("_id")
                    ? TFieldType::ftInteger
                    : TFieldType::ftString,
                60);
        DS.Open();
        // Post ends the insert that Append began, so the cards are bound to a stored row and not
        // to one still being edited.
        DS.Append();
        DS.FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(7)));
        DS.FieldByName(QStringLiteral("NKar")).SetValue(Variant(QStringLiteral("К-7")));
        DS.Post();
    }
};

// Everything allowed, as for the administrator, without a server.
class TAllRights : public forms::ICardRights {
public:
    bool TableRight(forms::TCardForm&, const QString&, int) override { return true; }
    bool StateRight(forms::TCardForm&) override { return true; }
    bool OperRight(forms::TCardForm&, int) override { return true; }
};

// Times making, binding and destroying one declared card per iteration. The card is deleted at the
// closing brace of the loop body, inside the measured time, just as the hand-built form is. The
// row is declared outside the loop and so outlives every card bound to it.
void BM_DeclaredLandCard(benchmark::State& AState)
{
    App();
    // Set before the first card is made, so that no card has to do without an answer about rights.
    forms::SetCardRights(std::make_unique<TAllRights>());
    TLandRow row;
    for (auto _ : AState) {
        // the declared components made, bound to the row and set for the view mode, as by hand below
        auto card = std::make_unique<objects::TLandCardFrm>();
        card->CDS = &row.DS;
        card->DS->SetDataSet(&row.DS);
        card->OrmelProperties().Mode = 1;
        card->ReInitCanCard(true);
        benchmark::DoNotOptimize(card.get());
    }
    // The rights are global, so they are taken back here and do not stay in force after this
    // benchmark.
    forms::SetCardRights(nullptr);
}

// The same widgets, laid out and bound by hand on the same card base.
void BuildByHand(ui::TOrmelCardForm& AForm, db::TDataSource& ASource)
{
    // Nothing here is deleted by hand: each widget, layout and action hangs from AForm through its
    // parent, so deleting the form frees them all.
    auto* root = new QVBoxLayout(&AForm);
    auto* pages = new ui::TOrmelPageControl(&AForm);
    root->addWidget(pages, 1);
    auto* mainTab = new QWidget(pages);
    pages->addTab(mainTab, QStringLiteral("Общие"));
    auto* tab = new QVBoxLayout(mainTab);
    auto* panel1 = new QWidget(mainTab);
    auto* form1 = new QFormLayout(panel1);
    // Adds one labelled editor to a form layout. Field names are plain ASCII and go through
    // fromLatin1; captions are Cyrillic literals and need fromUtf8.
    auto editor = [&](QWidget* AParent, QFormLayout* ALayout, const char* AField, const char* ACaption, bool AReadOnly) {
        auto* e = new ui::TOrmelDataEditor(AParent);
        e->SetDataField(QString::fromLatin1(AField));
        e->SetDataSource(&ASource);
        e->SetReadOnly(AReadOnly);
        ALayout->addRow(QString::fromUtf8(ACaption), e);
    };
    auto lookup = [&](QWidget* AParent, QFormLayout* ALayout, const char* AField, const char* ACaption) {
        auto* e = new ui::TOrmelDBLookupComboBox(AParent);
        e->SetDataField(QString::fromLatin1(AField));
        e->SetDataSource(&ASource);
        e->SetReadOnly(true);
        ALayout->addRow(QString::fromUtf8(ACaption), e);
    };
    editor(panel1, form1, "ID", "Код", true);
    // Built without the helper above because it needs the memo value kind, which the helper does
    // not pass.
    auto* nkar = new ui::TOrmelDataEditor(panel1, ui::TValueKind::vkMemo);
    nkar->SetDataField(QStringLiteral("NKar"));
    nkar->SetDataSource(&ASource);
    nkar->SetReadOnly(true);
    form1->addRow(QStringLiteral("№ карточки"), nkar);
    editor(panel1, form1, "S", "Площадь", true);
    lookup(panel1, form1, "SpState_ID", "Состояние");
    auto* reestr = new QGroupBox(QStringLiteral("Реестр"), panel1);
    auto* reestrRow = new QHBoxLayout(reestr);
    // These two editors stand side by side in a horizontal layout, while the helper can only add
    // rows to a QFormLayout.
    for (const char* f : {"NReestr", "DReestr"}) {
        auto* e = new ui::TOrmelDataEditor(reestr);
        e->SetDataField(QString::fromLatin1(f));
        e->SetDataSource(&ASource);
        e->SetReadOnly(true);
        reestrRow->addWidget(e);
    }
    reestrRow->addWidget(new QPushButton(QStringLiteral("№ в реестре"), reestr));
    // addRow with a single widget makes it span both the label and the field column.
    form1->addRow(reestr);
    lookup(panel1, form1, "SpReestr_ID", "Реестр/Тип");
    lookup(panel1, form1, "SpPodReestr_ID", "Подреестр");
    auto* checks = new QWidget(panel1);
    auto* checkRow = new QHBoxLayout(checks);
    for (const char* f : {"JilStroy", "IndJilStroy", "IsNoReg", "IsSMBusiness"}) {
        auto* c = new ui::TOrmelDBCheckBox(checks);
        c->SetDataField(QString::fromLatin1(f));
        c->SetDataSource(&ASource);
        c->SetReadOnly(true);
        checkRow->addWidget(c);
    }
    checkRow->addWidget(new QPushButton(QStringLiteral("Фото"), checks));
    checkRow->addWidget(new QPushButton(QStringLiteral("Карта (ГИС)"), checks));
    form1->addRow(checks);
    auto* knum = new QGroupBox(QStringLiteral("Кадастровый и условный номера"), panel1);
    auto* knumForm = new QFormLayout(knum);
    knumForm->addRow(new QPushButton(QStringLiteral("Кадастровый номер"), knum));
    editor(knum, knumForm, "Area", "", true);
    lookup(knum, knumForm, "SpKvartal_id", "Квартал");
    editor(knum, knumForm, "KNum", "Номер", true);
    knumForm->addRow(new QPushButton(QStringLiteral("Очистить"), knum));
    knumForm->addRow(new QPushButton(QStringLiteral("П"), knum));
    editor(knum, knumForm, "KNumDat", "Присвоен", true);
    editor(knum, knumForm, "Kadastr", "Условный номер", true);
    form1->addRow(knum);
    editor(panel1, form1, "CadastrCost", "Кадастровая стоимость", true);
    lookup(panel1, form1, "SpKatZem_ID", "Категория замель");
    tab->addWidget(panel1);
    tab->addWidget(new ui::TOrmelDockSite(mainTab));
    auto* panel3 = new QWidget(mainTab);
    auto* form3 = new QFormLayout(panel3);
    editor(panel3, form3, "BalZName", "Землепользователь", true);
    editor(panel3, form3, "BalID", "", true);
    editor(panel3, form3, "ArID", "Арендатор/Пользователь", true);
    editor(panel3, form3, "ArName", "", true);
    editor(panel3, form3, "DogNum", "", true);
    // Only the first element names std::pair. The list's element type is deduced from it, and the
    // other braces convert to that type, so the first one cannot lose its type name.
    for (const auto& [f, c] : {std::pair {"Descript", "Разрешенное использование"}, {"OtherInfo", "Дополнительная информация"},
             {"Prim", "Примечание"}}) {
        auto* m = new ui::TOrmelDBMemo(panel3);
        m->SetDataField(QString::fromLatin1(f));
        m->SetDataSource(&ASource);
        m->SetReadOnly(true);
        form3->addRow(QString::fromUtf8(c), m);
    }
    auto* dates = new QWidget(panel3);
    auto* dateRow = new QHBoxLayout(dates);
    for (const char* f : {"BegDat", "SpCreateReason_ID", "EndDat", "SpArhReason_ID"}) {
        auto* e = new ui::TOrmelDataEditor(dates);
        e->SetDataField(QString::fromLatin1(f));
        e->SetDataSource(&ASource);
        e->SetReadOnly(true);
        dateRow->addWidget(e);
    }
    for (const char* b : {"Включение", "В архив", "История", "Операции", "Протокол"})
        dateRow->addWidget(new QPushButton(QString::fromUtf8(b), dates));
    form3->addRow(dates);
    tab->addWidget(panel3);
    auto* buttons = new QWidget(&AForm);
    auto* buttonRow = new QHBoxLayout(buttons);
    for (const char* b : {"Изменить", "Добавить", "как...", "Удалить", "Сохранить", "Отменить", "Печать", "Справка", "Отменить"})
        buttonRow->addWidget(new QPushButton(QString::fromUtf8(b), buttons));
    // The parent given to QAction owns it, but its shortcut works only once addAction has attached
    // it to the form, so both are needed.
    for (const char* keys : {"F2", "Ctrl+N", "Ctrl+Shift+N", "Ctrl+P", "Ctrl+S", "F10"}) {
        auto* a = new QAction(&AForm);
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        AForm.addAction(a);
    }
    // Added without a stretch factor, so the buttons keep their own height and the pages, added
    // with stretch 1, take the rest.
    root->addWidget(buttons);
    // Called last, when all the child widgets, their bindings and the actions exist.
    AForm.Loaded();
}

void BM_HandBuiltLandCard(benchmark::State& AState)
{
    App();
    TLandRow row;
    for (auto _ : AState) {
        auto form = std::make_unique<ui::TOrmelCardForm>();
        db::TDataSource source;
        source.SetDataSet(&row.DS);
        BuildByHand(*form, source);
        benchmark::DoNotOptimize(form.get());
        // The source is declared after the form and would be destroyed first at the end of the
        // iteration, while the editors are still bound to it. Resetting the form here deletes the
        // editors while their source is alive.
        form.reset();
    }
}

} // namespace

// Process CPU time counts every thread of the process, not only the one running the loop, and
// UseRealTime makes wall time decide how many iterations are run.
BENCHMARK(BM_HandBuiltLandCard)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DeclaredLandCard)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
