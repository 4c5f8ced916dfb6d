#pragma once
// "Gerar nota fiscal": the modal dialog in which a user turns a movement
// (sale orders, a return, a transfer, purchases, receivables, an exchange
// or a delivery) into a fiscal note. It collects the header choices, the
// additional data and three options, checks the number sequence, and calls
// the generation. The user's last choices are remembered per database in
// the per-user INI (section "NotaFiscal_" + database name), the three
// options company-wide, and the items marked "Fixar" come back next time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "business/invoices/OpcoesNotaFiscal.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TPopupMenu;
class TStringGrid;
class TTabSet;
}  // namespace ui

namespace quarv {

class TDMCFOP;
class TframeFiltroCompras;
class TDMNotaFiscal;
class TEdicaoData;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiroCombo;
class TframeFiltroNumero;
class TFrameFiltroCompra;
class TFrameFiltroDevolucaoFornecedor;
class TFrameFiltroEntrega;
class TFrameFiltroTroca;
class TFrameFiltroTransferencia;
class TframeFiltroPedido;
class TframeFiltroPedidos2;
class TframeFiltroDocumento;
class TFrameFiltroDocumentos;

// The origin kinds (index of "Tipo de lançamento de origem:").
inline constexpr const char* TiposNFOrigem[] = {
    "Venda", "Devolução", "Devolução Simbólica", "Transferência (Saída)", "Remessa", "Entrada / Compra",
    "Entrada / Devolução", "Entrada / Retorno de Remessa", "Conta a Receber", "Troca", "Entrega"};
inline constexpr const char* ModelosGeracao[] = {
    "01 - Nota Fiscal", "02 - Nota Fiscal de Venda ao Consumidor",
    "3A - Nota Fiscal de Serviços - Modelo Simplificado", "3R - Recibo Provisório de Serviços (RPS)",
    "55 - Nota Fiscal Eletrônica"};
// The checklist of the complementary information, items 0 to 7.
inline constexpr const char* ItensDadosAdicionais[] = {
    "Nº do pedido / doc. origem", "Nº controle", "Nome de fantasia do destinatário", "Nome do vendedor",
    "Nome do faturador", "Totalizar tributações", "SUFRAMA do destinatário", "SUFRAMA do emitente"};

// The presence entries offered for a model, as (caption, code).
std::vector<std::pair<std::string, std::string>> PresencasGeracao(const std::string& Modelo);
// The series one step up or down: a number by 1, any other text its first
// character's successor or predecessor ("" counts as "0").
std::string PassoSerie(const std::string& Serie, bool Subir);

class TdlgGerarNotaFiscal : public ui::TForm {
public:
    TdlgGerarNotaFiscal(ui::TComponent* AOwner, int Numero, int TipoNF, db::TIBDatabase* BancoDados = nullptr);
    ~TdlgGerarNotaFiscal() override;

    int IdNotaFiscal() const { return FIdNotaFiscal; }
    // "Tipo de operação" (0 automatic, 1 internal, 2 interstate, 3 abroad).
    int GetTipoOperacao() const;

    // ---- Header ----
    ui::TComboBox* cbTipoNF;
    ui::TCheckBox* chkComporNF;
    TframeFiltroPedido* framePedido;
    TframeFiltroPedidos2* framePedidos2;
    TframeFiltroDocumento* frameDocumento;
    TFrameFiltroDocumentos* frameDocumentos;
    // The kinds whose own selector is a later screen: returns, transfers,
    // purchases, exchanges, deliveries.
    TFrameFiltroDevolucaoFornecedor* frameDevolucao;
    TFrameFiltroTransferencia* frameTransferencia;
    TFrameFiltroCompra* frameCompra;
    // Several purchase entries in one note (kinds 5 to 7 composed).
    TframeFiltroCompras* frameCompras;
    std::vector<int32_t> Compras;
    TFrameFiltroTroca* frameTroca;
    TFrameFiltroEntrega* frameEntrega;
    ui::TComboBox* cbModelo;
    ui::TEdit* edSerie;
    TEdicaoNumero* edNumero;
    TEdicaoData* edDataEmissao;
    ui::TLabel* lbDataSaida;
    TEdicaoData* edDataSaida;
    TFrameFiltroCampoEstrangeiroCombo* frameCFOP;
    ui::TLabel* lbDestinacao;
    ui::TComboBox* cbDestinacao;
    ui::TComboBox* cbTipoOperacao;
    ui::TComboBox* cbPresenca;
    ui::TComboBox* cbFrete;
    ui::TCheckBox* chkIncluirServicos;
    ui::TCheckBox* chkAgregarServicoEspecifico;
    ui::TCheckBox* chkAtualizarParcelas;
    ui::TEdit* edCidadeEmbarque;
    ui::TEdit* edUFEmbarque;
    ui::TButton* btnLocalEmbarque;

    // ---- Additional data ----
    ui::TPageControl* pcDadosAdicionais;
    std::vector<ui::TCheckBox*> chkDadosAdicionais;   // the eight items
    ui::TTabSet* tsTextos;                            // taxpayer / tax authority
    ui::TMemo* mmObservacoes;
    ui::TMemo* mmInfAdFisco;
    ui::TButton* btnImportar;
    ui::TPopupMenu* MenuImportar;
    ui::TComboBox* cbInfComplementar;
    ui::TCheckBox* chkFixarInfComplementar;
    ui::TStringGrid* grdInfComplementar;
    ui::TComboBox* cbObsFiscal;
    ui::TCheckBox* chkFixarObsFiscal;
    ui::TStringGrid* grdObsFiscal;
    ui::TStringGrid* grdProcessos;
    ui::TStringGrid* grdDocArrecadacao;
    ui::TStringGrid* grdDocFiscais;

    ui::TButton* btnGerar;
    ui::TButton* btnCancelar;

    // ---- The lists (owned) ----
    std::vector<TProcesso> Processos;
    std::vector<TDocArrecadacao> DocsArrecadacao;
    std::vector<TDocFiscal> DocsFiscais;
    std::vector<int> InfComplementares, ObsFiscais;
    std::vector<bool> InfComplementaresFixas, ObsFiscaisFixas;

    // ---- Steps (the controls' handlers) ----
    void FormShow();
    void TipoNFChange();
    void ModeloChange();
    void SerieChange();
    void AplicarVisibilidade();
    void ProximoNumero();
    void PassoNumero(bool Subir);
    void CFOPChange();
    void PesquisarLocalEmbarque();
    // The button bars of the three document lists (0 processes, 1
    // collection documents, 2 fiscal documents).
    void NovoDocumento(int Lista);
    void AlterarDocumento(int Lista);
    void RemoverDocumento(int Lista);
    // Complementary information (0) and fiscal observations (1).
    void AdicionarTexto(int Tipo);
    void RemoverTexto(int Tipo);
    void NovoTexto(int Tipo);
    void PreencherGrades();
    // The import menu: 0 the source's observations, 1 the coupon's, 2 the
    // person's.
    void ImportarObservacoes(int Qual);
    // "&Gerar".
    void Gerar();
    // The source numbers as the generation takes them.
    std::vector<std::string> Origens();
    std::string Secao() const { return FSecao; }
    std::string Modelo() const;

private:
    void montar();
    void montarDadosAdicionais(ui::TPanel* pai);
    void lerConfiguracoes();
    void gravarConfiguracoes();
    void lerOpcoesEmpresa(bool Criacao);
    void preencherListaTextos(ui::TComboBox& Combo, int Tipo);
    std::string tituloTexto(int Tipo, int Codigo);
    int numeroOrigem();
    void habilitar(bool Sim);
    db::TIBDatabase* FBancoDados;
    TDMNotaFiscal* FDMNotaFiscal = nullptr;   // owned
    TDMCFOP* FDMCFOP = nullptr;               // owned
    std::string FSecao;
    int FIdNotaFiscal = 0;
    int FNumeroOrigem = 0;
    int FTipoOrigem = 0;
    bool FPrimeiraExibicao = true;
    bool FAjustando = false;
    bool FCarregandoNaturezas = false;
    std::vector<int> FCodigosInfComplementar, FCodigosObsFiscal;   // the lookups' codes
    std::vector<std::string> FCodigosPresenca;                     // cbPresenca's codes
  public:
    // The code of the presence chosen ("1" ...).
    std::string CodigoPresenca() const;
  private:
};

}  // namespace quarv
