#pragma once
// The fiscal document model selector: an empty entry and every model of
// TIPO_DF as "code - description"; stores the two-digit code in a field of
// the owner's data set, or gives it to the owner through GetModelo.
#include <memory>
#include <string>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
class TFieldDataLink;
}

namespace quarv {

class TFrameModeloDF : public ui::TFrame {
public:
    explicit TFrameModeloDF(ui::TComponent* AOwner = nullptr);
    ~TFrameModeloDF() override;

    ui::TLabel* lblModelo;
    ui::TComboBox* cbModelo;

    void SetDataSource(db::TDataSource* DataSource);
    void SetCampo(const std::string& Campo);
    // The first two characters of the entry chosen; empty for the empty one.
    std::string GetModelo() const;
    // Selects the entry of the code (the last one when several); the empty
    // code the empty entry; an unknown code leaves the selection.
    void SetModelo(const std::string& Modelo);
    void SetOnAlterar(ui::TNotifyEvent e) { FOnAlterar = std::move(e); }
    void SetFocus();

    // The user chose an entry.
    void ModeloEscolhido();

protected:
    // The layout variant places the controls itself.
    void Posicionar(int larguraFrame, int alturaFrame, ui::TRect rotulo, ui::TRect combo);

private:
    void carregarModelos();
    std::unique_ptr<ui::TFieldDataLink> FLink;
    ui::TNotifyEvent FOnAlterar;
};

// The same with the label on top of the list.
class TFrameModeloDFLabelTop : public TFrameModeloDF {
public:
    explicit TFrameModeloDFLabelTop(ui::TComponent* AOwner = nullptr);
};

}  // namespace quarv
