#pragma once
// The dialogs of the manifest's events recorded for sending: a driver to
// add, fiscal documents to add with their unloading and loading cities,
// and the freight payment. The two last edit the register's in-memory
// buffers; none of them stores anything.
#include <string>

#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBValueComboBox;
class TEdit;
class TMaskEdit;
class TPanel;
class TScrollBox;
class TSpeedButton;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TDMManifesto;
class TDMCidades;
class TFrameBotoesEdicaoPeq;
class TframeEdicaoCampoEstrangeiro;

class TdlgInclusaoCondutorMDFe : public TdlgModelo {
public:
    explicit TdlgInclusaoCondutorMDFe(ui::TComponent* AOwner = nullptr);
    ui::TEdit* edNome;
    ui::TMaskEdit* edCpf;
    // The CPF's digits.
    std::string CPF() const;
    std::string Nome() const;
};

class TdlgInclusaoDFeMDFe : public TdlgModelo {
public:
    TdlgInclusaoDFeMDFe(ui::TComponent* AOwner, TDMManifesto& DM);
    ui::TEdit* edMunicipioCarregamento;
    ui::TComboBox* cbUFCarregamento;
    ui::TSpeedButton* btnPesquisarCidade;
    ui::TDBGrid* grdInclusaoDFe;
    db::TDataSource dsInclusaoDFe;
    std::string MunicipioCarregamento() const;
    void SetMunicipioCarregamento(const std::string& v);
    std::string UFCarregamento() const;
    void SetUFCarregamento(const std::string& v);
    // The cities register's search into the loading city.
    void PesquisarCidade();

private:
    TDMManifesto& FDM;
    TDMCidades* FCidades;
};

class TdlgPagamentoMDFe : public TdlgModelo {
public:
    TdlgPagamentoMDFe(ui::TComponent* AOwner, TDMManifesto& DM);
    ui::TPanel* pnInfoViagens;
    ui::TSpinEdit* edQtdViagens;
    ui::TSpinEdit* edNumViagem;
    ui::TPanel* pnPagamento;
    ui::TDBGrid* grdPagamento;
    ui::TScrollBox* sbPagamento;
    TFrameBotoesEdicaoPeq* BotoesPagamento;
    ui::TDBEdit *edNomePagamento, *edCnpjCpfPagamento, *edDocEstrangeiroPagamento, *edValorTotalContrato,
        *edAdiantamento;
    ui::TDBValueComboBox* cbTipoPagamento;
    ui::TDBCheckBox* chkAltoDesempenho;
    ui::TDBGrid* grdComponentePagamento;
    ui::TDBGrid* grdParcelasPagamento;
    ui::TDBEdit *edCnpjCpfIPEF, *edAgenciaBancoPagamento, *edChavePIX;
    TframeEdicaoCampoEstrangeiro* FrameBancoPagamento;
    db::TDataSource dsPagamento, dsParcela, dsBanco, dsComponente;
    int QuantidadeViagens() const;
    void SetQuantidadeViagens(int v);
    int NumeroViagem() const;
    void SetNumeroViagem(int v);
    void NovoPagamento();
    // The advance only for a payment in instalments.
    void TipoPagamentoAlterado();

private:
    TDMManifesto& FDM;
};

}  // namespace quarv
