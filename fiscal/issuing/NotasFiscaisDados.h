#pragma once
// TDMNotasFiscais: the issuing data module of a fiscal note. It holds the
// note (NOTASFISCAIS), its items (ITENS_NOTAFISCAL) and every child table of
// the note in cached data sets saved together, reloads them when the current
// note changes, and owns the NF-e / NFC-e component through which the note
// becomes an electronic document.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBQuery.h"

namespace quarv {

class TREZoNFe;

// 0 "Normal" ... 6 "Pendente de cancelamento"; "" for other codes.
std::string NomeSituacaoNotaFiscal(int Situacao);
// A product weight of 1 or more in kilograms becomes tonnes; below 1 it is
// taken as already in tonnes.
double PesoEmToneladas(double Peso);
// The CPF/CNPJ as typed into a note: 14 letters and digits as a CNPJ
// "99.999.999/9999-99", anything else as a CPF of its digits padded to 11;
// "" for an empty text.
std::string FormatarCPFCNPJNota(std::string_view Texto);

// The settings a module reads once at creation (on its connection).
struct TConfiguracaoEmissao {
    std::string UF;                       // the company's state
    bool DadosAtualizando = false;        // "notasfiscais.dados.atualizando"
    bool QuebrarLinhasInfAdicionais = true;
    bool IncluirTodosEmailsDestinatario = false;
    bool ValidarRegrasNegocio = false;
    int ModoDeterminacaoIdDest = 0;
    bool ValidarIEHabilitada = true;
    std::string ExcecoesTipoVeiculo;
    bool AbaterICMSDesoneradoBaseCalcPISCofins = true;
    bool AbaterICMSBaseCalcPISCofins = true;
    bool CalcularICMSDIFALNaoContribuinte = true;
    int TipoArredondamentoISSQN = 0;
    bool IncluirDadosAdicionaisDiscriminacao = false;
    bool UsarHoraAtualEmissao = false;
    bool GerarRastro = true;
    bool ModoAssincrono = false;          // default on for SP and BA
    bool NFSeConfigurado = false;
    // The web services' environment: production unless "nfe.ambiente" is 1
    // (homologation).
    bool Producao = true;
};

class TDMNotasFiscais : public TDMCadastro1xNQUARV {
public:
    explicit TDMNotasFiscais(ui::TComponent* AOwner = nullptr, bool ModoInterno = false, bool Reservado = false);
    ~TDMNotasFiscais() override;

    // ---- Data sets of the note (cached updates, on TRLocal) ----
    db::TIBDataSet dstServicos, dstParcelas, dstPagamentos, dstInfoComplementar, dstObservacoes;
    db::TIBQuery qyInfoComplementar, qyObservacoes;
    db::TIBDataSet dstNFProcessos, dstNFDA, dstNFDF, dstNFCF, dstNFNFe, dstNFECodigo, dstCC, dstAjustesBenInc;
    db::TIBQuery tblAjustesICMS, qyImportacao;
    db::TIBDataSet dstLocalEntrega, dstLocalRetirada, dstTransportador, dstIntermediador, dstRetencao;
    db::TIBDataSet dstRepositorioXML;
    db::TIBDataSet dstItensImportacao, dstItensImportacaoAdicao, dstItensExportacao, dstItensICMSUFDest,
        dstItensTributavel, dstItensICMSMonofasico;
    db::TIBDataSet dstGuiaTransitoAgro, dstDefensivoAgro;
    db::TIBQuery qrySeriacao, qryProduto;

    // The NF-e / NFC-e component, configured from the company's settings.
    TREZoNFe& NFE() { return *FNFe; }
    const TConfiguracaoEmissao& Config() const { return FConfig; }

    // ---- Register ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "NOTASFISCAIS"; }
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void Desistir(bool Manter = false) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeOpen(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    // ---- Set-up ----
    void ConfigurarNFe();
    // Not available until the NFS-e framework is wired to notes: raises,
    // and creation leaves Config().NFSeConfigurado false.
    void ConfigurarNFSe();
    // The item columns in the order the note's tax regime shows them (CRT
    // 1: the CSOSN, CEST and SN credit next to the classification and the
    // discount; 2 and 3: the ICMS group after the discount and COFINS).
    // OrdenarColunasItens keeps it and tells the screen, which orders its
    // grid; the data set's own field order does not change.
    std::vector<std::string> OrdemColunasItens();
    void OrdenarColunasItens();
    const std::vector<std::string>& OrdemColunasItensAtual() const { return FOrdemColunasItens; }
    std::function<void(const std::vector<std::string>&)> AoOrdenarColunasItens;

    // ---- Small operations ----
    void EditarObservacoes();
    bool ModoEdicaoObservacoes() const { return FEditandoObservacoes; }
    int GetIDNotaFiscal();
    void SetDadosAtualizando(bool Valor);
    void SetPermitirEdicao(bool Valor);
    bool PermitirEdicao();
    void AplicarPercentualDesconto(double Percentual);
    void EditarGuiaTransitoAgro();
    void AbrirImportacao();
    // The flag the screen sets when the note's number was typed (the save
    // hooks check the number again).
    bool FVerificarNumero = false;
    // Set by the XML import while it adds items (the screen cannot).
    bool FImportandoXML = false;

    // ---- Side rows (open for the current note, locate the current item) ----
    void AbrirTransportador();
    void AbrirIntermediador();
    void AbrirLocalEntrega();
    void AbrirLocalRetirada();
    void AbrirRetencao();
    void AbrirGuiaTransitoAgro();
    void AbrirDefensivoAgro();
    void AbrirRepositorioXML();
    void AbrirItensICMSMonofasico();
    void AbrirItensICMSUFDest();
    void AbrirItensTributavel();
    void AbrirItensImportacao();
    void AbrirItensImportacaoAdicao();
    void AbrirItensExportacao();
    void AbrirNFECodigo();
    bool LocalizarItemICMSMonofasico();
    bool LocalizarItemICMSUFDest();
    bool LocalizarItemTributavel();
    bool LocalizarItemImportacao();
    bool LocalizarItemImportacaoAdicao();
    bool LocalizarItemExportacao();

    // The highest ITEM of a data set's rows (0 when empty), keeping the
    // current row.
    static int MaiorItem(db::TDataSet& DataSet);
    // Counters of the numbered child rows: raised by every post, reset only
    // when a note is loaded.
    int FMaiorItemPagamento = 0, FMaiorItemDA = 0, FMaiorItemDF = 0, FMaiorItemCF = 0, FMaiorItemAjuste = 0,
        FMaiorItemDefensivo = 0, FMaiorItemServico = 0, FMaiorItemTransportador = 0;
    // The UF-destination base the current item had before its last change.
    rtl::Currency FBaseUFDestAnterior;

    // Whether the payments have the optional CNPJ_RECEBEDOR column.
    bool TemCNPJRecebedor() const { return FTemCNPJRecebedor; }

private:
    void prepararDataSets();
    void lerConfiguracoes();
    void cpfCnpjDestinatarioValidate(db::TField& Campo);
    void cpfCnpjLocalValidate(db::TField& Campo);
    void cpfCnpjTransportadorSetText(db::TField& Campo, const std::string& Texto);
    void abrirPorNota(db::TIBDataSet& DataSet, bool SoQuandoOutraNota);
    bool localizarItem(db::TIBDataSet& DataSet, const char* CampoItem);
    void criarCampoValorUnitario();
    void adicionarCampoCNPJRecebedor();

    std::unique_ptr<TREZoNFe> FNFe;
    TConfiguracaoEmissao FConfig;
    bool FEditandoObservacoes = false;
    bool FTemCNPJRecebedor = false;
    std::vector<std::string> FOrdemColunasItens;
};

}  // namespace quarv
