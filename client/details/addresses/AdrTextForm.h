#pragma once
// The read-only address panel (T_AdrTextFrm) the history, share and lease windows embed: the main address
// of the current record of any dataset that carries its fields, laid out by the address forms' rules, with
// the map button.
#include "ui/DataEditor.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::client::details {

// A read-only text of the record: a looked-up name shows as the name, not as the key it is looked up by.
class TAdrTextEditor : public ui::TOrmelDataEditor {
public:
    using ui::TOrmelDataEditor::TOrmelDataEditor;

protected:
    Variant FieldValue() const override;
};

// The street with its prefix when the record has one ("ул. Ленина").
class TStreetTextEditor : public TAdrTextEditor {
public:
    using TAdrTextEditor::TAdrTextEditor;

protected:
    Variant FieldValue() const override;
};

// What the panel shows of a record of the register: the litera, the flat and room, the extra fields.
struct TAdrTextLayout {
    bool Land = false, Litera = false, Flat = false, DopField1 = false, DopField2 = false;
    QString DopField1Caption, DopField2Caption;
};
TAdrTextLayout AdrTextLayoutOf(int AReestr);
// The text the map is searched by; empty for no address.
QString AdrMapText(db::TDataSet& ADataSet, const QString& AAreaText);

class T_AdrTextFrm : public ui::TOrmelForm {
public:
    explicit T_AdrTextFrm(QWidget* AParent = nullptr);
    ~T_AdrTextFrm() override;
    // Binds the panel to the dataset (opened when closed) and lays it out for its current record; the
    // windows of other parts embed it through its registration.
    bool Init(db::TDataSet* ADataSet);
    void MapBtnClick();

    db::TDataSet* CDS = nullptr;
    QWidget *DopFieldsPanel = nullptr, *FlatPanel = nullptr;
    QLabel *CalcAreaLabel = nullptr, *NPLabel = nullptr, *LiteraLabel = nullptr, *KvLabel = nullptr, *RoomLabel = nullptr,
           *DopField1Label = nullptr, *DopField2Label = nullptr;
    TAdrTextEditor *CalcAreaEdit = nullptr, *GorodEdit = nullptr, *NPEdit = nullptr, *RaiEdit = nullptr, *DomEdit = nullptr,
                   *LiteraEdit = nullptr, *KorpusEdit = nullptr, *KvEdit = nullptr, *RoomEdit = nullptr, *AdrOtherEdit = nullptr,
                   *DopField1Edit = nullptr, *DopField2Edit = nullptr;
    TStreetTextEditor* StreetEdit = nullptr;
    QPushButton* MapBtn = nullptr;

private:
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::details
