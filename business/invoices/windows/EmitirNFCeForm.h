#pragma once
// "Emitir NFC-e": a sale turned into an NFC-e in one step. The user picks
// the sale, confirms or types the consumer's CPF/CNPJ, name and address,
// the presence and the emission type (a company setting), may add
// observations, and presses "Emitir NFC-e": the note is generated from the
// sale, its recipient columns written, and the issuing module signs, sends,
// records and prints it.
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TMemo;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TDMNotasFiscais;
class TframeFiltroPedido;

class TFormEmitirNFCe : public ui::TForm {
public:
    explicit TFormEmitirNFCe(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TFormEmitirNFCe() override;

    TframeFiltroPedido* framePedido;
    ui::TEdit* edData;
    ui::TEdit* edHora;
    ui::TEdit* edCodCliente;
    ui::TEdit* edNomeCliente;
    ui::TEdit* edValorTotal;
    ui::TEdit* edCPFCNPJ;
    ui::TButton* btnPesqRemtDestn;
    ui::TLabel* lbNomeDestinatario;
    ui::TEdit* edNomeDestinatario;
    ui::TGroupBox* gbEndereco;
    ui::TEdit* edLogradouro;
    ui::TEdit* edNumeroEnderecoDestinatario;
    ui::TEdit* edComplemento;
    ui::TEdit* edBairro;
    ui::TEdit* edCidade;
    ui::TEdit* edUF;
    ui::TMaskEdit* edCEP;
    ui::TButton* btnBuscarCEP;
    ui::TEdit* edEmail;
    ui::TEdit* edTelefone;
    ui::TComboBox* cbPresenca;
    ui::TComboBox* cbTipoEmissaoNFe;
    ui::TMemo* mmObservacoes;
    ui::TPopupMenu* MenuObservacoes;
    ui::TButton* btnObservacoes;
    ui::TButton* btnEmitirCupom;
    ui::TButton* BtFechar;

    // The cash desk's preset: the sale number put in and loaded.
    void InformarPedido(int Numero);
    void CarregarPedido();
    void CarregarDestinatario();
    void HabilitarEndereco();
    void LimparPedido();
    void LimparDestinatario();
    void LimparCampos();
    void BuscarEnderecoPorCEP();
    void edCPFCNPJChange();
    void edCPFCNPJExit();
    void cbTipoEmissaoNFeChange();
    // The observations import: 0 the sale's own, 1 its coupon's.
    void ImportarObservacoes(int Qual);
    void btnEmitirCupomClick();
    // The id of the last note made (0 before one).
    int IdNotaFiscal() const { return FIdNotaFiscal; }
    // Called with the issuing module an emission makes, before it is used,
    // so that a caller may set where it sends (the tests' fake authority).
    std::function<void(TDMNotasFiscais&)> AoCriarModuloNotas;

private:
    void montar();
    db::TIBDatabase* FBancoDados;
    TDMCadastro* FDMPessoas = nullptr;   // owned
    std::string FCPFCNPJAnterior;
    int FIdNotaFiscal = 0;
    bool FAjustando = false;
};

}  // namespace quarv
