// The land block's document-system buttons over the real server and demo database, opened from the main
// window's register of land leases.
#include "LeaseCardFixture.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/LArCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/exports/MapLinks.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::TContractBlockCardForm;
using client::leases::TLArCardFrm;

namespace {

// Runs AWith on the next modal block (the land block, or the property block), then closes it.
void WhenBlockModal(std::function<void(TContractBlockCardForm&)> AWith, bool ALand = true)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, AWith, ALand] {
        auto* block = dynamic_cast<TContractBlockCardForm*>(QApplication::activeModalWidget());
        if ((block && (ALand ? block->LArCardFrm != nullptr : block->ArCardFrm != nullptr)) || ++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            if (block) {
                AWith(*block);
                block->close();
            }
        }
    });
    timer->start();
}

// The document system the run works with, as if read from its constant; the demo's none again at the end.
struct DocumentSystem {
    explicit DocumentSystem(const QString& AValue) { Set(AValue); }
    ~DocumentSystem() { Set(QString()); }
    static void Set(const QString& AValue)
    {
        client::services::TClientServices& svc = client::services::Services();
        db::TDataSet& cache = svc.DataSets().DataSet(QStringLiteral("CacheConstMDS"));
        if (!cache.Active())
            cache.Open();
        if (cache.Locate(QStringLiteral("WorkName"), Variant(QStringLiteral("DocsLinkWith")))) {
            cache.Edit();
            cache.FieldByName(QStringLiteral("Val")).SetAsString(AValue);
            cache.Post();
        } else
            cache.AppendRecord({Variant(QStringLiteral("DocsLinkWith")), Variant(AValue)});
        svc.ConstIndex.clear();
        client::services::ReadDocsLinkWith();
    }
};

} // namespace

class LandBlockSendTest : public LeaseCardTest {
protected:
    // The main window's register of land leases on the contract AID.
    TMainReestrPage* LandList(TMain& AMain, int AID) { return NodeList(AMain, 11, AID); }
    // The register of the tree node ANode on the contract AID.
    TMainReestrPage* NodeList(TMain& AMain, int ANode, int AID)
    {
        TMainReestrPage* page = AMain.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
};
// "Отправить в ЭДО" on the land block: without the document system the program says so and sends nothing;
// with it a changed contract is saved first, then registered, and the registration's outcome is shown.
TEST_F(LandBlockSendTest, TheBlockSendsItsSavedContractToTheDocumentSystemAndShowsTheOutcome)
{
    // the registration stand-in keeps what it was given and knows a contract it registered before
    Sql(R"(
        create table if not exists kprSent (Arenda_ID integer, DogNum varchar, UrFiz_ID integer);
        delete from kprSent;
        create or replace function kprAddOLVDog(v_kprspdoctype_id varchar, v_arenda_id integer, v_urfiz_id integer,
            v_urfiz_name varchar, v_obj_id integer, v_objinfo varchar, inout v_result integer,
            inout v_resultmsg varchar, v_dognum varchar, v_dogdat timestamp) language plpgsql as $f$
        begin
          v_result := case when exists (select 1 from kprSent where Arenda_ID = v_arenda_id) then 1 else 0 end;
          insert into kprSent values (v_arenda_id, v_dognum, v_urfiz_id);
          v_resultmsg := '';
        end $f$;
        select 1)");
    TMain main(*FDM);
    const QString notSupported = QStringLiteral(
        "Система документооборота не определена или не поддерживает данную функцию.\r\nОбратитесь к администратору системы");
    const QString question = QStringLiteral("\r\n\r\nПоказать договор в системе ЭДО?");
    auto send = [&](int AMode, const QString& APrim) {
        TMainReestrPage* page = LandList(main, 700000001);
        ASSERT_NE(page, nullptr);
        Infos.clear();
        Questions.clear(); // the fixture answers "Да"
        Warnings.clear();
        bool shown = false;
        WhenBlockModal([&](TContractBlockCardForm& ABlock) {
            shown = !ABlock.SendEDOBtn->isHidden() && ABlock.SendEDOBtn->isEnabled();
            if (!APrim.isEmpty()) {
                TLArCardFrm& card = *ABlock.LArCardFrm;
                card.CDS->Edit();
                card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(APrim);
            }
            ABlock.SendEDOBtn->click();
        });
        page->ShowCard(AMode);
        EXPECT_TRUE(shown);
    };

    send(1, QString());
    EXPECT_EQ(Infos, QStringList {notSupported});
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(Sql("select count(*) from kprSent"), "0");

    DocumentSystem system(QStringLiteral("dlwQADE"));
    const QString prim = QStringLiteral("Отправлен на регистрацию");
    send(2, prim);
    EXPECT_EQ(Questions.value(0), QStringLiteral("Карточка содержит несохраненные изменения\r\nСохранить изменения?"))
        << Questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(Questions.contains(QStringLiteral("Регистрация прошла успешно") + question))
        << Questions.join(QStringLiteral(" / ")).toStdString();
    // "Да" to showing it: the demo has no document program to start
    EXPECT_TRUE(Warnings.contains(
        QStringLiteral("Не указан путь к программе системы документооборота.\r\nОбратитесь к администратору системы")))
        << Warnings.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(QString::fromStdString(Sql("select Prim from LArenda where ID = 700000001")), prim);
    EXPECT_EQ(Sql("select string_agg(Arenda_ID || '|' || DogNum, ',') from kprSent"),
        Sql("select Main_ID || '|' || DogNum from LArenda where ID = 700000001"));

    // sent again: the system already has it
    send(1, QString());
    EXPECT_TRUE(Questions.contains(QStringLiteral("Договор в системе ЭДО уже зарегистрирован") + question))
        << Questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from kprSent"), "2");
}

// The property block opens its contract in the document system too, and sends none there: "Открыть в …" is shown
// and enabled for the administrator under the document system's caption, "Отправить в …" is not shown; without a
// document system, or without its program, the click says so.
TEST_F(LandBlockSendTest, ThePropertyBlockOpensItsContractInTheDocumentSystem)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(10) : nullptr; // "Аренда имущества"
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_TRUE(page->CDS && !page->CDS->IsEmpty());
    auto open = [&](const QString& ACaption) {
        page->CDS->First();
        Infos.clear();
        Warnings.clear();
        bool opened = false, sent = true;
        QString caption;
        WhenBlockModal(
            [&](TContractBlockCardForm& ABlock) {
                opened = !ABlock.OpenEDOBtn->isHidden() && ABlock.OpenEDOBtn->isEnabled();
                sent = !ABlock.SendEDOBtn->isHidden();
                caption = ABlock.OpenEDOBtn->text();
                ABlock.OpenEDOBtn->click();
            },
            false);
        page->ShowCard(1);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(sent);
        EXPECT_EQ(caption, ACaption);
    };
    open(QStringLiteral("Открыть в ЭДО"));
    EXPECT_EQ(Infos,
        QStringList {QStringLiteral("Система документооборота не определена или не поддерживает данную функцию.\r\nОбратитесь к "
                                    "администратору системы")});

    DocumentSystem system(QStringLiteral("dlwQADE"));
    open(QStringLiteral("Открыть в КВАДЕ"));
    EXPECT_EQ(Warnings,
        QStringList {
            QStringLiteral("Не указан путь к программе системы документооборота.\r\nОбратитесь к администратору системы")});
}
