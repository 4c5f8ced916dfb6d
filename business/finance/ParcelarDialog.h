#pragma once
// "Parcelar": how a total is to be split into instalments (how many, the
// first due date, the interval, the payment method, the recipient, the cost
// centre, expense and group). It only collects and checks the values; the
// caller splits the total (DividirEmParcelas).
#include <string>
#include <vector>

#include "framework/UnitMDialogo.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TComboBox;
class TEdit;
class TSpeedButton;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TDMCentroCusto;
class TDMFormaPagamento;
class TDMPessoas2;
class TEdicaoData;
class TFrameFiltroCampoEstrangeiro;

// Each share cut to cents; what is left goes to the first instalment.
std::vector<rtl::Currency> DividirEmParcelas(rtl::Currency Total, int Quantidade);

class TdlgParcelar : public TdlgModelo {
public:
    explicit TdlgParcelar(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TSpinEdit* edQtdParcelas = nullptr;
    TEdicaoData* edData1Vencimento = nullptr;
    ui::TSpinEdit* edIntervalo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFormaPagamento = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameConvenio = nullptr;   // "Destinatário"
    ui::TEdit* edCCusto = nullptr;
    ui::TSpeedButton* btnPesquisarCCusto = nullptr;
    ui::TEdit* edDescricaoCCusto = nullptr;
    ui::TComboBox* cbDespesa = nullptr;
    ui::TComboBox* cbGrupo = nullptr;

    int GetQuantidadeParcelas() const;
    void SetQuantidadeParcelas(int v);
    // The first due date typed, refused naming its field (never 0).
    rtl::TDateTime GetPrimeiroVencimento() const;
    void SetPrimeiroVencimento(rtl::TDateTime v);
    int GetIntervalo() const;
    void SetIntervalo(int v);
    int GetFormaPagamento() const;
    void SetFormaPagamento(int v);
    int GetDestinatario() const;
    void SetDestinatario(int v);
    void SetDestinatarioPadrao(int v) { FDestinatarioPadrao = v; }
    std::string GetCentroCusto() const;
    void SetCentroCusto(const std::string& v);
    std::string GetDespesa() const;
    void SetDespesa(const std::string& v);
    std::string GetGrupo() const;
    void SetGrupo(const std::string& v);

    void FormaPagamentoAlterada();
    // The description and the groups of the typed cost centre.
    void CentroCustoAlterado();
    void btnPesquisarCCustoClick();
    // The expenses of the group; the group's cost centre.
    void GrupoAlterado();
    // The expense's group.
    void DespesaAlterada();
    // "Informe a quantidade de parcelas" for none.
    void btnOkClick();

private:
    db::TIBDatabase* FBancoDados;
    TDMFormaPagamento* FDMFormaPagamento = nullptr;   // owned
    TDMPessoas2* FDMPessoas = nullptr;                // owned
    TDMCentroCusto* FDMCentroCusto = nullptr;         // owned
    int FDestinatarioPadrao = 0;
    bool FListaLivre = true;   // the combos take typed text
};

}  // namespace quarv
