#pragma once
// The legacy boleto pack's core: titles with their beneficiary and payer,
// remittance and return files, and the dispatch to the bank units. A bank
// unit is the class "TLegBanco" + the three-digit bank code, found in a
// registry by that name; the core looks its operations up by name in the
// unit's table and calls them. A missing class or operation gives the
// caller's "não está disponível" message.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegBoleto7.h"
#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace quarv::legado {

class ELegCobranca : public rtl::Exception {
public:
    using Exception::Exception;
};

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TTipoDocumento { tdBoleto, tdCarne };
// Of a fixed type, so that a value beyond the four (which a remittance
// refuses) is one the type holds.
enum TEmissaoBoleto : int { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TLayoutArquivo { laCNAB240, laCNAB400, laCNAB150, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };
enum TEspecieDocumento {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
    edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
    edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao, edFatura,
    edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao, edNotaCreditoIndustrial,
    edNotaCreditoRural, edNotaDebito, edNotaPromissoria, edNotaPromissoriaRural, edNotaSeguro, edOutros,
    edParcelaConsorcio, edRecibo, edTriplicataMercantil, edTriplicataServico, edWarrant, edNotaFiscal
};
enum TTipoOcorrencia {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto, toRemessaAlterarVencimento,
    toRemessaProtestar, toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle, toRemessaOutrasOcorrencias,
    toRemessaCancelar, toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado,
    toRetornoLiquidado, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro, toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada, toRetornoBaixado, toRetornoBaixadoPorDevolucao, toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto, toRetornoRecebimentoInstrucaoBaixar, toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer, toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado, toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa, toRetornoRecebimentoInstrucaoProtestar, toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio, toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados, toRetornoManutencaoTituloVencido, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado, toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas, toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas, toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias
};

// Whether a return occurrence of that kind settles its title.
bool OcorrenciaLiquidacao(TTipoOcorrencia t);

class TLegEndereco {
public:
    std::string Rua, Numero, Complemento, Bairro, Cidade, EMail;
    const std::string& GetEstado() const { return estado_; }
    void SetEstado(std::string_view v) { estado_ = std::string(v.substr(0, 2)); }
    const std::string& GetCEP() const { return cep_; }
    void SetCEP(std::string_view v) { cep_ = std::string(v.substr(0, 8)); }
    void Assign(const TLegEndereco& o) { *this = o; }

private:
    std::string estado_, cep_;
};

class TLegBanco {
public:
    const std::string& GetCodigo() const { return codigo_; }
    // Normalised to three digits ("1" is "001"); "000" leaves it empty.
    void SetCodigo(std::string_view v);
    std::string Digito() const;
    // The bank unit's name ("O banco %s não está disponível" without one).
    std::string Nome() const;
    void Assign(const TLegBanco& o) { SetCodigo(o.codigo_); }

private:
    std::string codigo_;
};

class TLegContaBancaria {
public:
    TLegBanco Banco;
    std::string CodigoAgencia, DigitoAgencia, NumeroConta, DigitoConta, NomeCliente;
    void Assign(const TLegContaBancaria& o);
};

class TLegPessoa {
public:
    virtual ~TLegPessoa() = default;
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    std::string NumeroCPFCGC, Nome, NomeFantasia;
    TLegEndereco Endereco;
    std::string Fone, Email;
    TLegContaBancaria ContaBancaria;
    void Assign(const TLegPessoa& o);
};

class TLegCedente : public TLegPessoa {
public:
    std::string CodigoCedente, Convenio, DigitoCodigoCedente;
    bool CalculaDigitoNossoNumero = true;
    void Assign(const TLegCedente& o);
};

class TLegTitulo {
public:
    TLegTitulo();
    // Titles come by the thousand from a return file: they are made in slabs.
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    std::string OcorrenciaOriginal, DescricaoOcorrenciaOriginal, ArquivoXML, MotivoRejeicaoComando,
        DescricaoMotivoRejeicaoComando;
    // The pack's text, shared by the titles until one is given its own.
    TTextoPartilhado LocalPagamento;
    TLegCedente Cedente;
    TLegPessoa Sacado;
    std::string SeuNumero, NossoNumero, NumeroDocumento, Carteira, Variacao;
    TAceiteDocumento AceiteDocumento = adNao;
    TTipoDocumento TipoDocumento = tdBoleto;
    TEspecieDocumento EspecieDocumento = edRecibo;
    rtl::TDateTime DataProcessamento = 0, DataDocumento = 0, DataVencimento = 0, DataOcorrencia = 0,
                   DataCredito = 0, DataAbatimento = 0, DataDesconto = 0, DataMoraJuros = 0, DataProtesto = 0,
                   DataNegativacao = 0, DataBaixa = 0;
    rtl::Currency ValorDocumento, ValorDespesaCobranca, ValorAbatimento, ValorDesconto;
    double TaxaMoraJuros = 0;
    rtl::Currency ValorMoraJuros;
    double TaxaMulta = 0;
    rtl::Currency ValorMulta, ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos;
    // What the payer paid, as a return gives it (0 where its layout gives none).
    rtl::Currency ValorPago;
    // Where the title's value was read blank from a return line; empty when
    // it was not (a settled title so read refuses the return).
    std::string ValorEmBranco;
    rtl::TStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    std::function<void()> OnPreview;

    // Dispatches to the title's bank unit.
    std::string CalcularDigitoNossoNumero();
    TLegCobCodBar& GerarCodigoBarra();
    std::string InstrucaoBanco();
    std::string NossoNumeroFormatado();
    // The bank unit's texts of the boleto form: agency/beneficiary code,
    // nosso número, carteira and species (presets where the unit has none).
    void PrepararBoleto(std::string& agenciaCodigo, std::string& nossoNumero, std::string& carteira,
                        std::string& especie);
    const TLegImagem& ImgCodigoBarra();
    // The printed form of a boleto title, made, filled and owned by the
    // title; a carnê title gives none.
    TBoleto* CriarBoleto();
    // Fills the form's three parts (a boleto title), or only names the
    // caller's carnê report (a carnê title).
    void PrepararBoleto(TBoleto* boleto, report::TReport* carne);
    void Assign(const TLegTitulo& o);

private:
    std::string codigoBanco() const;
    TLegCobCodBar codBar_;
    TBoletoDoTitulo boleto_;
};

class TLegTituloList {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    TLegTitulo& Items(int i) const { return *itens_.at(static_cast<size_t>(i)); }
    // Appends a copy; the caller keeps its own title.
    void Adicionar(const TLegTitulo& titulo);
    // Appends the title itself (a reader's new title, filled before it joins).
    void Adicionar(std::unique_ptr<TLegTitulo> titulo);
    void Clear() { itens_.clear(); }
    // The forms of the boleto titles, in list order, one page each, appended
    // to the composite report (carnê titles add none).
    void AdicionarRelatorios(report::TPreparedReport& composto);
    // The composite report of the list, for previewing or printing at once.
    report::TPreparedReport Relatorio();

private:
    std::vector<std::unique_ptr<TLegTitulo>> itens_;
};

class TLegCobranca {
public:
    std::string NomeArquivo;
    int32_t NumeroArquivo = 0;
    rtl::TDateTime DataArquivo = 0;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TLegTituloList Titulos;

    // Writes NomeArquivo through the first title's bank unit; true when written.
    bool GerarRemessa();
    // The same through the unit's operation of that name (HSBC's CNAB 240 is
    // written only by its "GerarRemessaCNAB240"); a unit without it writes
    // nothing and says so.
    bool GerarRemessa(const std::string& Operacao);
    // The first title's bank unit publishes an operation of that name.
    bool UnidadeOferece(const std::string& Operacao) const;
    // Reads NomeArquivo into Titulos; false for a file of fewer than 3 lines.
    bool LerRetorno();
};

// ---- Bank units ---------------------------------------------------------------------

// One named operation of a bank unit; the member that the name calls for is set.
struct TOperacaoLeg {
    std::function<std::string()> Nome;
    std::function<std::string(TLegTitulo&)> DoTitulo;
    std::function<void(TLegTitulo&, std::string&, std::string&, std::string&, std::string&)> Formatar;
    std::function<bool(TLegCobranca&, std::vector<std::string>&)> Remessa;
    std::function<bool(TLegCobranca&, const std::vector<std::string>&)> Retorno;
    // A code of the bank turned into its text.
    std::function<std::string(const std::string&)> Texto;
};

class TLegBancoUnidade {
public:
    virtual ~TLegBancoUnidade() = default;
    // The operation of that exact name, or null.
    virtual const TOperacaoLeg* Operacao(const std::string& nome) = 0;
};

using TFabricaUnidadeLeg = std::unique_ptr<TLegBancoUnidade> (*)();
// Registers a bank unit under its class name ("TLegBanco104").
void RegistrarClasseLeg(const std::string& nomeClasse, TFabricaUnidadeLeg fabrica);
// The unit of that class name, or null.
std::unique_ptr<TLegBancoUnidade> CriarClasseLeg(const std::string& nomeClasse);

}  // namespace quarv::legado
