#pragma once
// One serial number (or lot) of one document line: the frame family that
// shows, captures or chooses it and the dialog "Seriação" that hosts it.
//
// Modes: 0 shows the line's serial, 1 captures a new one (purchase entries,
// production output), 2 chooses an existing serial of the product (sales,
// transfers, adjustments, production input). The base keeps what the caller
// sets and the query of the product's serials (earliest expiry first); the
// form variant shows one serial in edit controls, the grid variant lists
// them read-only (every value assignment is refused).
//
// How a document asks for a serial (SolicitarSeriacao, SeriacaoDocumento.h,
// does it for the choosing documents):
//   auto* dlg = ui::New<TdlgSeriacaoProduto>(nullptr);
//   dlg->SetModo(visualizacao);                 // 0 form, 1 grid
//   TFrameEdicaoSeriacaoProduto& f = *dlg->FrameSeriacao;
//   f.SetVeiculo(..); f.SetVacina(..); f.SetArmamento(..); f.SetDetalhesLote(..);
//   f.SetModo(2); f.SetProduto(codigo); f.SetNumeroSerie(serie);
//   f.SetDescricaoItem(descricao); ...
//   if (dlg->ShowModal() == ui::mrOk) serie = f.GetNumeroSerie();
#include <memory>
#include <string>

#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
class TMaskEdit;
}  // namespace ui

namespace quarv {

class TEdicaoData;

inline constexpr const char* MsgAtribuicaoNaoPermitida = "Atribuição não permitida neste modo";
inline constexpr const char* MsgQuantidadeMaiorPrevista = "Quantidade informada é maior que a prevista";
inline constexpr const char* MsgQuantidadeMaiorDisponivel = "Quantidade informada é maior que a disponível";
inline constexpr const char* MsgInformeNumeroSerie = "Informe o número de série";

class TFrameEdicaoSeriacaoProduto : public ui::TFrame {
public:
    explicit TFrameEdicaoSeriacaoProduto(ui::TComponent* AOwner = nullptr);
    ~TFrameEdicaoSeriacaoProduto() override;

    ui::TLabel* lblDescricaoItem = nullptr;
    db::TIBTransaction TRSeriacao;   // concurrency, no wait
    db::TIBDataSet qrySeriacao;
    db::TDataSource dsSeriacao;

    // ---- Operations, in slot order ----
    virtual int GetAnoFabricacao() = 0;
    virtual int GetAnoModelo() = 0;
    virtual std::string GetChassi() = 0;
    virtual std::string GetMotor() = 0;
    virtual std::string GetNumeroSerie() = 0;
    virtual std::string GetRENAVAM() = 0;
    virtual std::string GetTipoPintura() = 0;
    virtual bool GetEmEstoque() = 0;
    virtual void SetAnoFabricacao(int Valor) = 0;
    virtual void SetAnoModelo(int Valor) = 0;
    virtual void SetChassi(const std::string& Valor) = 0;
    virtual void SetMotor(const std::string& Valor) = 0;
    // The base keeps it as the line's own serial.
    virtual void SetNumeroSerie(const std::string& Valor);
    virtual void SetRENAVAM(const std::string& Valor) = 0;
    virtual void SetTipoPintura(const std::string& Valor) = 0;
    virtual void SetEmEstoque(bool Valor) = 0;
    virtual void SetModo(int Valor);
    virtual int GetRestricao() = 0;
    virtual void SetRestricao(int Valor) = 0;
    // Months as "YYYYMM".
    virtual std::string GetFabricacao() = 0;
    virtual std::string GetLaboratorio() = 0;
    virtual std::string GetPartida() = 0;
    virtual std::string GetVencimento() = 0;
    virtual void SetFabricacao(const std::string& Valor) = 0;
    virtual void SetLaboratorio(const std::string& Valor) = 0;
    virtual void SetPartida(const std::string& Valor) = 0;
    virtual void SetVencimento(const std::string& Valor) = 0;
    virtual void SetVeiculo(bool Valor);
    virtual void SetVacina(bool Valor);
    virtual void SetArmamento(bool Valor);
    virtual void SetDetalhesLote(bool Valor);
    virtual std::string GetNumeroSerieCano() = 0;
    virtual double GetQtdLote() = 0;
    virtual void SetNumeroSerieCano(const std::string& Valor) = 0;
    virtual void SetQtdLote(double Quantidade) = 0;
    virtual rtl::TDateTime GetDataFabricacao() = 0;
    virtual rtl::TDateTime GetDataValidade() = 0;
    virtual void SetDataFabricacao(rtl::TDateTime Valor) = 0;
    virtual void SetDataValidade(rtl::TDateTime Valor) = 0;
    virtual double GetQtdDisponivel() = 0;
    virtual double GetQtdMovimento() = 0;
    virtual void SetQtdDisponivel(double Quantidade) = 0;
    virtual void SetQtdMovimento(double Quantidade) = 0;
    virtual void SetInformarQuantidade(bool Valor);
    virtual void SetMostrarDisponivel(bool Valor);
    virtual void SetQtdPrevista(double Quantidade);
    virtual void SetUnidade(const std::string& Valor);
    virtual bool GetInformarFaltaSobra() { return false; }
    virtual void AtualizarFaltaSobra() {}
    // Reopens the query.
    virtual void Atualizar();
    // Quantity checks (only with the quantity informed).
    virtual void Validar();
    // The first serial of the query (the earliest expiry) becomes the serial.
    virtual void SelecionarPrimeiro();

    // ---- Non-virtual ----
    void SetProduto(const std::string& Codigo);
    const std::string& GetProduto() const { return FProduto; }
    void SetDescricaoItem(const std::string& Descricao);
    void SetMostrarSemEstoque(bool Valor);
    void SetQtdOriginal(double Quantidade) { FQtdOriginal = Quantidade; }
    virtual void SetFatorUnidade(double Fator);
    virtual void SetFocus() = 0;

    int Modo() const { return FModo; }
    bool Veiculo() const { return FVeiculo; }
    bool Vacina() const { return FVacina; }
    bool Armamento() const { return FArmamento; }
    bool DetalhesLote() const { return FDetalhesLote; }
    bool InformarQuantidade() const { return FInformarQuantidade; }
    bool MostrarDisponivel() const { return FMostrarDisponivel; }
    double QtdPrevista() const { return FQtdPrevista; }
    const std::string& NumeroSerieOriginal() const { return FNumeroSerieOriginal; }

    // Where the query reads (the main connection unless set).
    void SetBancoDados(db::TIBDatabase* BancoDados);

protected:
    std::string FProduto, FNumeroSerieOriginal, FUnidade;
    int FModo = 0;
    bool FVeiculo = false, FVacina = false, FArmamento = false, FDetalhesLote = false;
    bool FInformarQuantidade = false, FMostrarDisponivel = false, FMostrarSemEstoque = false;
    double FQtdPrevista = 0, FQtdOriginal = 0, FFatorUnidade = 1;
    // The available quantity of the query's current row as the line sees it:
    // its own quantity added back when it is the line's serial, in the
    // line's unit.
    double disponivelDaLinha();
};

// One serial shown in edit controls.
class TFrameEdicaoSeriacaoProdutoForm : public TFrameEdicaoSeriacaoProduto {
public:
    explicit TFrameEdicaoSeriacaoProdutoForm(ui::TComponent* AOwner = nullptr);

    ui::TLabel *lblNumeroSerie, *lblQuantidade, *lblDisponivel, *lblPrevista, *lblUnidade;
    ui::TEdit* edNumeroSerie;
    ui::TComboBox* cbNumeroSerie;
    ui::TCheckBox* chkEmEstoque;
    ui::TEditNumero* edQuantidade;
    ui::TEdit *edDisponivel, *edPrevista, *edUnidade;
    ui::TCheckBox* chkInformarFaltaSobra;
    ui::TGroupBox *gbDetalhes, *gbArmamento, *gbVeiculos, *gbVacina;
    ui::TEditNumero* edQtdLote;
    TEdicaoData *edDataFabricacao, *edDataValidade;
    ui::TEdit* edNumeroSerieCano;
    ui::TEdit *edChassi, *edMotor, *edRENAVAM, *edTipoPintura;
    ui::TEditNumero *edAnoFabricacao, *edAnoModelo;
    ui::TComboBox* cbRestricao;
    ui::TComboBox* cbLaboratorio;
    ui::TEdit* edPartida;
    ui::TMaskEdit *edFabricacao, *edVencimento;

    int GetAnoFabricacao() override;
    int GetAnoModelo() override;
    std::string GetChassi() override;
    std::string GetMotor() override;
    std::string GetNumeroSerie() override;
    std::string GetRENAVAM() override;
    std::string GetTipoPintura() override;
    bool GetEmEstoque() override;
    void SetAnoFabricacao(int Valor) override;
    void SetAnoModelo(int Valor) override;
    void SetChassi(const std::string& Valor) override;
    void SetMotor(const std::string& Valor) override;
    void SetNumeroSerie(const std::string& Valor) override;
    void SetRENAVAM(const std::string& Valor) override;
    void SetTipoPintura(const std::string& Valor) override;
    void SetEmEstoque(bool Valor) override;
    void SetModo(int Valor) override;
    int GetRestricao() override;
    void SetRestricao(int Valor) override;
    std::string GetFabricacao() override;
    std::string GetLaboratorio() override;
    std::string GetPartida() override;
    std::string GetVencimento() override;
    void SetFabricacao(const std::string& Valor) override;
    void SetLaboratorio(const std::string& Valor) override;
    void SetPartida(const std::string& Valor) override;
    void SetVencimento(const std::string& Valor) override;
    void SetVeiculo(bool Valor) override;
    void SetVacina(bool Valor) override;
    void SetArmamento(bool Valor) override;
    void SetDetalhesLote(bool Valor) override;
    std::string GetNumeroSerieCano() override;
    double GetQtdLote() override;
    void SetNumeroSerieCano(const std::string& Valor) override;
    void SetQtdLote(double Quantidade) override;
    rtl::TDateTime GetDataFabricacao() override;
    rtl::TDateTime GetDataValidade() override;
    void SetDataFabricacao(rtl::TDateTime Valor) override;
    void SetDataValidade(rtl::TDateTime Valor) override;
    double GetQtdDisponivel() override;
    double GetQtdMovimento() override;
    void SetQtdDisponivel(double Quantidade) override;
    void SetQtdMovimento(double Quantidade) override;
    void SetInformarQuantidade(bool Valor) override;
    void SetMostrarDisponivel(bool Valor) override;
    void SetQtdPrevista(double Quantidade) override;
    void SetUnidade(const std::string& Valor) override;
    bool GetInformarFaltaSobra() override;
    void AtualizarFaltaSobra() override;
    void Atualizar() override;
    void Validar() override;
    void SetFatorUnidade(double Fator) override;
    void SetFocus() override;

private:
    void aplicarModo();
    void serieEscolhida();
    void habilitarFaltaSobra();
    double FDisponivel = 0;
};

// The product's serials in a read-only grid.
class TFrameEdicaoSeriacaoProdutoGrade : public TFrameEdicaoSeriacaoProduto {
public:
    explicit TFrameEdicaoSeriacaoProdutoGrade(ui::TComponent* AOwner = nullptr);

    ui::TDBGrid* grdSeriacao;

    int GetAnoFabricacao() override;
    int GetAnoModelo() override;
    std::string GetChassi() override;
    std::string GetMotor() override;
    std::string GetNumeroSerie() override;
    std::string GetRENAVAM() override;
    std::string GetTipoPintura() override;
    bool GetEmEstoque() override;
    void SetAnoFabricacao(int) override;
    void SetAnoModelo(int) override;
    void SetChassi(const std::string&) override;
    void SetMotor(const std::string&) override;
    void SetNumeroSerie(const std::string& Valor) override;
    void SetRENAVAM(const std::string&) override;
    void SetTipoPintura(const std::string&) override;
    void SetEmEstoque(bool) override;
    int GetRestricao() override;
    void SetRestricao(int) override;
    std::string GetFabricacao() override;
    std::string GetLaboratorio() override;
    std::string GetPartida() override;
    std::string GetVencimento() override;
    void SetFabricacao(const std::string&) override;
    void SetLaboratorio(const std::string&) override;
    void SetPartida(const std::string&) override;
    void SetVencimento(const std::string&) override;
    std::string GetNumeroSerieCano() override;
    double GetQtdLote() override;
    void SetNumeroSerieCano(const std::string&) override;
    void SetQtdLote(double) override;
    rtl::TDateTime GetDataFabricacao() override;
    rtl::TDateTime GetDataValidade() override;
    void SetDataFabricacao(rtl::TDateTime) override;
    void SetDataValidade(rtl::TDateTime) override;
    double GetQtdDisponivel() override;
    double GetQtdMovimento() override;
    void SetQtdDisponivel(double) override;
    void SetQtdMovimento(double) override;
    void Atualizar() override;
    void SetFocus() override;

private:
    std::string texto(const char* campo);
};

// "Seriação": the dialog that hosts one frame of the family.
class TdlgSeriacaoProduto : public TdlgModelo {
public:
    explicit TdlgSeriacaoProduto(ui::TComponent* AOwner = nullptr);
    TFrameEdicaoSeriacaoProduto* FrameSeriacao = nullptr;
    // 0 the form variant, 1 the grid variant (a new frame replaces the old).
    void SetModo(int Modo);
    void FormShow();
    void btnOkClick();
};

}  // namespace quarv
