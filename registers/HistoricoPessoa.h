#pragma once
// The person's account statement on the person screens: the movements with
// their running balance, the current balance, and the buttons for typed
// entries and the history report. The frame holds no data: it acts on the
// module and data sources its owner gives it.
#include <string>

#include "platform/ui/Forms.h"

namespace db {
class TDataSource;
}
namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMPessoas;

class TFrameHistoricoPessoa : public ui::TFrame {
public:
    explicit TFrameHistoricoPessoa(ui::TComponent* AOwner = nullptr);

    ui::TDBGrid* GrdHistorico = nullptr;
    ui::TLabel* lblSaldo = nullptr;
    ui::TDBEdit* edSaldo = nullptr;
    ui::TButton *btnNovo = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr, *btnImprimir = nullptr;

    void SetDM(TDMPessoas* DM) { FDM = DM; }
    void SetDataSourceHistorico(db::TDataSource* DataSource);
    void SetDataSourcePessoa(db::TDataSource* DataSource);
    void SetPermitirEdicao(bool Permitir);
    // 0 clients, 1 suppliers, 2 members, 3 everyone (the report's kind).
    void SetTipoPessoa(int Tipo) { FTipoPessoa = Tipo; }
    int TipoPessoa() const { return FTipoPessoa; }

    // "A&lterar" and "E&xcluir" follow the current row and the person's state.
    void AtualizarBotoes();
    // "A&lterar" or a double click: the typed entry, else the row's origin
    // document in its own register.
    void AlterarClick();
    // The register screen and the key of a row's origin ("" when none).
    static std::string OrigemDocumento(const std::string& Despesa, const std::string& NumDoc, std::string& Campo,
                                       std::string& Chave);

private:
    TDMPessoas* FDM = nullptr;
    db::TDataSource* FPessoa = nullptr;
    int FTipoPessoa = 3;
    bool FPermitirEdicao = true;
};

}  // namespace quarv
