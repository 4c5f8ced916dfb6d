#pragma once
// "Notas Fiscais": the register of fiscal notes over the issuing module
// TDMNotasFiscais. Five pages (header, recipient and items; freight and
// instalments; fiscal observations; additional data and referenced
// documents; correction letters); the header combos show captions for the
// stored values; captions follow the note's direction, fields its model and
// tax regime; the buttons follow whether the note may still be changed
// (PodeEditarNota) and its state. The actions of the buttons are in
// NotasFiscaisAcoes.cpp.
#include <string>
#include <vector>

#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TCheckBox;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBMemo;
class TDBValueComboBox;
class TGroupBox;
class TLabel;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TTabSet;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMNotasFiscais;
class TFrameCartaCorrecao;

class TFormNotasFiscais : public TFormMCadastro1xN {
public:
    explicit TFormNotasFiscais(ui::TComponent* AOwner);
    TFormNotasFiscais(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    db::TDataSource dsServicos, dsParcelas, dsPagamentos, dsInfoComplementarNF, dsObservacoesNF, dsAjustesBenInc,
        dsProcessos, dsDA, dsDF, dsCF, dsNFe, dsCC, dsLocalEntrega, dsTransportador, dsIntermediador, dsRetencao;
    // The texts register's rows offered to the note (complementary
    // information, fiscal observations).
    db::TDataSource dsInfoComplementar, dsObservacoes;

    // ---- Pages ----
    ui::TTabSheet* tsFrete = nullptr;          // "&2 Frete / Parcelamento"
    ui::TTabSheet* tsObservacoes = nullptr;    // "&3 Observações"
    ui::TTabSheet* tsDadosAdicionais = nullptr;// "&4 Dados adicionais"
    ui::TTabSheet* tsCartaCorrecao = nullptr;  // "&5 Carta de correção"

    // ---- Header ----
    ui::TDBEdit* edID = nullptr;
    ui::TDBEdit* edNumero = nullptr;
    ui::TDBEdit* edSerie = nullptr;
    ui::TDBEdit* edModelo = nullptr;
    ui::TDBEdit* edEmissao = nullptr;
    ui::TLabel* lbDataSaida = nullptr;
    ui::TDBEdit* edDataSaida = nullptr;
    ui::TDBValueComboBox* cbTipo = nullptr;
    ui::TDBValueComboBox* cbDestinacao = nullptr;
    ui::TDBEdit* edNatureza = nullptr;
    ui::TDBValueComboBox* cbSituacao = nullptr;
    ui::TDBEdit* edChave = nullptr;
    ui::TButton* btnConsultar = nullptr;
    ui::TDBValueComboBox* cbTipoEmissao = nullptr;
    ui::TDBValueComboBox* cbFinalidade = nullptr;
    ui::TDBValueComboBox* cbRegime = nullptr;
    ui::TDBValueComboBox* cbPresenca = nullptr;
    ui::TDBValueComboBox* cbTipoOperacao = nullptr;
    ui::TGroupBox* gbDestinatario = nullptr;   // "Destinatário" / "Remetente"
    ui::TDBEdit* edCPFCNPJ = nullptr;
    ui::TDBEdit* edNomeDestinatario = nullptr;
    // The searches a note in edit offers by a button (F5 in their boxes
    // does the same): the recipient, the delivery place and its address,
    // the boarding place.
    ui::TSpeedButton* btnPesqDestinatario = nullptr;
    ui::TSpeedButton* btnPesqLocalEntrega = nullptr;
    ui::TSpeedButton* btnPesqEnderecoEntrega = nullptr;
    ui::TSpeedButton* btnPesqLocalEmbarque = nullptr;
    ui::TDBEdit* edLocalEmbarque = nullptr;
    ui::TDBEdit* edUFEmbarque = nullptr;
    ui::TDBValueComboBox* cbTipoIE = nullptr;
    ui::TTabSet* tsEndereco = nullptr;         // the recipient / the delivery place
    ui::TCheckBox* chkLocalEntrega = nullptr;
    ui::TPanel* pnlLocalEntrega = nullptr;
    ui::TTabSet* tsItens = nullptr;            // "Produtos", "Serviços", "Retenções", "Agropecuário"
    ui::TDBGrid* grdServicos = nullptr;
    ui::TPanel* pnlServicoUnificado = nullptr;
    ui::TPanel* pnlRetencoes = nullptr;
    ui::TPanel* pnlAgropecuario = nullptr;
    ui::TPanel* pnlTotais = nullptr;

    // ---- Freight and instalments ----
    ui::TDBValueComboBox* cbFrete = nullptr;
    ui::TDBEdit* edQuantVolumes = nullptr;
    ui::TDBEdit* edEspecie = nullptr;
    ui::TDBEdit* edMarca = nullptr;
    ui::TDBEdit* edNumeracao = nullptr;
    ui::TDBEdit* edPesoBruto = nullptr;
    ui::TDBEdit* edPesoLiquido = nullptr;
    ui::TButton* btnSomarVolumes = nullptr;
    ui::TDBGrid* grdParcelas = nullptr;
    ui::TLabel* lbTotalParcelas = nullptr;
    ui::TDBValueComboBox* cbPagamento = nullptr;
    ui::TDBValueComboBox* cbTipoFatura = nullptr;
    ui::TDBEdit* edDescricaoTipoFatura = nullptr;
    ui::TDBGrid* grdPagamentos = nullptr;
    ui::TGroupBox* gbTransportador = nullptr;
    ui::TDBGrid* grdTransportadores = nullptr;
    ui::TButton* btnIncluirAutorizacaoTransportador = nullptr;
    ui::TButton* btnEnviarAutorizacaoTransportador = nullptr;
    ui::TButton* btnImprimirAutorizacaoTransportador = nullptr;
    // The vehicle of a carrier row (TIPO_ENVIO below 2); the interested
    // transporter's permission (TIPO_ENVIO 2) in its place.
    ui::TPanel* pnlVeiculo = nullptr;
    ui::TDBCheckBox* chkPermitirAutorizar = nullptr;

    // ---- Observations ----
    ui::TDBGrid* grdObservacoes = nullptr;
    // The texts to attach: the lookup and "Incluir", "Remover", "Limpar",
    // "Novo" of each group (fiscal observations, complementary information).
    struct TGrupoTextos {
        int Tipo = 0;   // the texts' TIPO: 0 complementary information, 1 fiscal observation
        ui::TDBLookupComboBox* Lookup = nullptr;
        ui::TButton *Incluir = nullptr, *Remover = nullptr, *Limpar = nullptr, *Novo = nullptr;
    } Observacoes{1}, InfComplementar{0};
    ui::TDBGrid* grdAjustes = nullptr;
    ui::TButton* btnEditarObservacoes = nullptr;

    // ---- Additional data ----
    ui::TTabSet* tsDadosAdicionaisDoc = nullptr;   // "Dados adicionais" / "Documentos referenciados"
    ui::TPanel* pnlDadosAdicionais = nullptr;
    ui::TPanel* pnlDocumentos = nullptr;
    ui::TDBMemo* mmDadosAdicionais = nullptr;
    ui::TDBMemo* mmMensagemCorpo = nullptr;
    ui::TDBGrid* grdInfComplementar = nullptr;
    ui::TDBGrid* grdNFe = nullptr;
    // The referenced key's menu: "Emissão &Própria..." / "Emissão por &Terceiros...".
    ui::TPopupMenu* MenuChaveReferenciada = nullptr;
    ui::TDBGrid* grdProcessos = nullptr;
    ui::TDBGrid* grdDA = nullptr;
    ui::TDBGrid* grdDF = nullptr;
    ui::TDBGrid* grdCF = nullptr;

    // ---- Correction letters ----
    ui::TDBGrid* grdCC = nullptr;
    ui::TButton* btnNovaCC = nullptr;
    ui::TButton* btnEnviarCC = nullptr;
    ui::TButton* btnImprimirCC = nullptr;
    ui::TButton* btnExportarXMLCC = nullptr;
    TFrameCartaCorrecao* FrameCartaCorrecao = nullptr;

    // ---- Actions ----
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnVisualizar = nullptr;
    ui::TButton* btnCancelarNFe = nullptr;
    ui::TButton* btnInutilizar = nullptr;
    ui::TButton* btnAutorizarPendentes = nullptr;
    ui::TButton* btnEmail = nullptr;
    ui::TButton* btnSalvarXML = nullptr;
    ui::TButton* btnImportarXML = nullptr;
    // The import menu of "Importar XML de Nota Fiscal": NF-e / NFC-e, NFS-e
    // of the company's provider, NFS-e of the Agili layout.
    ui::TPopupMenu* MenuImportarXML = nullptr;

    TDMNotasFiscais& DMNotas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void BtAlterarClick(ui::TObject* Sender) override;

    // The rules of the note's data (a field's name, or all on null).
    void AplicarRegrasCabecalho(const db::TField* Field);
    void AtualizarTotalParcelas();
    void AtualizarBotoesCC();
    // "Tipo emissão" chosen as "Offline": the contingency reason.
    void TipoEmissaoAlterado();

    // ---- Actions (NotasFiscaisAcoes.cpp) ----
    void NovoClick();
    void ImprimirClick();
    void VisualizarClick();
    void ConsultarClick();
    void CancelarNFeClick();
    void InutilizarClick();
    void AutorizarPendentesClick();
    void EmailClick();
    void SalvarXMLClick();
    void ImportarXMLClick();
    void ImportarNFeClick();
    void IncluirAutorizacaoTransportadorClick();
    void ImportarNFSeClick(int Provedor);
    void NovaCartaCorrecaoClick();
    void EditarCartaCorrecaoClick();
    void EnviarCCClick();
    void ImprimirCCClick();
    void ExportarXMLCCClick();
    void EditarObservacoesClick();
    void SomarVolumesClick();
    void GrdDetalheEditButtonClick();
    void GrdServicosEditButtonClick();
    // F6 in the boarding place: the cities register on the city and state
    // typed there (all cities when both are empty).
    void CadastroCidadesEmbarque();
    // The texts groups' buttons.
    void IncluirTextoClick(TGrupoTextos& Grupo);
    void RemoverTextoClick(TGrupoTextos& Grupo);
    void LimparTextosClick(TGrupoTextos& Grupo);
    void NovoTextoClick(TGrupoTextos& Grupo);
    // The carrier row's kind: the vehicle panel or the permission.
    void AtualizarTransportador();

private:
    void montarTextos(TGrupoTextos& Grupo, ui::TWinControl* Pai, db::TDataSource* Fonte, int Y, int Largura);
    // The goods grid's columns: those of the list that the items show, in
    // its order (unchanged when they already stand so).
    void ordenarColunasItens(const std::vector<std::string>& Ordem);
    void montar();
    void montarPrincipal();
    void montarFrete();
    void montarObservacoes();
    void montarDadosAdicionais();
    void montarCartaCorrecao();
    void montarAcoes();
    void mostrarItens();
    bool editando() const;
    bool FAjustando = false;
    bool FSomandoParcelas = false;
};

void RegistrarTelasNotasFiscais();

}  // namespace quarv
