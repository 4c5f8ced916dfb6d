#pragma once
// The boleto engine: one in-memory model per job. The component
// (TREZoBoleto) owns the beneficiary, the bank with its layout object, the
// configuration and the titles; the bank layouts (TREZoBancoClass and the
// classes of payments/boleto/banks) compute bar codes and digitable lines,
// write the CNAB remittance records and read the return files. No database
// access and no user interface here.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/REZoBoletoConversao.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace rtl {
class TStream;
}

namespace quarv::boleto {

class EREZoBoleto : public rtl::Exception {
public:
    using Exception::Exception;
};

class TREZoBoleto;
class TREZoBanco;
class TREZoBancoClass;
class TREZoTitulo;
class TREZoBoletoFCClass;

// A part of a title that most titles never use, made on first use: `Obter`
// makes it, `Ler` reads it without making it (an empty one when not made).
// A copy copies the part when it was made. Parts come from their kind's pool.
template <class T>
class TSobDemanda {
public:
    TSobDemanda() = default;
    TSobDemanda(const TSobDemanda& o) : p_(o.p_ ? fazer(*o.p_) : nullptr) {}
    TSobDemanda& operator=(const TSobDemanda& o) {
        if (this != &o) p_ = o.p_ ? fazer(*o.p_) : nullptr;
        return *this;
    }
    TSobDemanda(TSobDemanda&&) noexcept = default;
    TSobDemanda& operator=(TSobDemanda&&) noexcept = default;

    T& Obter() {
        if (!p_) p_ = fazer();
        return *p_;
    }
    const T& Ler() const {
        static const T vazio{};
        return p_ ? *p_ : vazio;
    }
    bool Existe() const { return p_ != nullptr; }

private:
    struct Soltar {
        void operator()(T* p) const noexcept {
            p->~T();
            LiberarNoPool<T>(p, sizeof(T));
        }
    };
    using Ponteiro = std::unique_ptr<T, Soltar>;
    template <class... A>
    static Ponteiro fazer(A&&... a) {
        void* m = AlocarDoPool<T>(sizeof(T));
        try {
            return Ponteiro(::new (m) T(std::forward<A>(a)...));
        } catch (...) {
            LiberarNoPool<T>(m, sizeof(T));
            throw;
        }
    }
    Ponteiro p_;
};

// ---- Web-service answer and PIX data of a title ----------------------------------
// The result of one call of a bank's online service for one title: what the
// service's reader took from the answer. Each title owns one; list answers
// add results of their own to the component's ListaRetornoWeb.

class TREZoBoletoRejeicao {
public:
    std::string Campo, Mensagem, Valor, Codigo, Versao, Ocorrencia;
    // The parameter or error name some services give.
    std::string Parametro;
};

class TREZoBoletoHeader {
public:
    std::string Versao, Autenticacao, UsuarioServico, Usuario;
    TOperacao Operacao = tpInclui;
    int Indice = 0;
    std::string SistemaOrigem, IdentificadorOrigem, IdProcesso;
    rtl::TDateTime DataHora = 0;
    const std::string& Agencia() const { return agencia_; }
    const std::string& Conta() const { return conta_; }
    // An empty or equal text leaves the stored one.
    void SetAgencia(std::string_view v) {
        if (!v.empty() && v != agencia_) agencia_ = std::string(v);
    }
    void SetConta(std::string_view v) {
        if (!v.empty() && v != conta_) conta_ = std::string(v);
    }

private:
    std::string agencia_, conta_;
};

class TREZoBoletoControleNegocial {
public:
    std::string OrigemRetorno, CodRetorno, NSU, Retorno;
};

class TREZoBoletoComprovante {
public:
    std::string Hora;
    rtl::TDateTime Data = 0;
};

class TREZoBoletoIDBoleto {
public:
    std::string CodBarras, LinhaDig, NossoNum, URL, Id, URLPDF;
};

class TREZoBoletoSacadoRet {
public:
    TREZoPessoa Pessoa = pNenhum;
    std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email;
};

class TREZoBoletoSacadoAvalistaRet {
public:
    TREZoPessoa Pessoa = pNenhum;
    std::string NomeAvalista, CNPJCPF;
};

class TREZoBoletoTituloRet {
public:
    std::string CodBarras, LinhaDig, URL, MensagemRecibo1, MensagemRecibo2, MensagemRecibo3;
    rtl::Currency PercentualMulta;   // the rate, or the amount when MultaValorFixo
    bool MultaValorFixo = false;
    std::string SeuNumero;
    rtl::Currency ValorEncargos;
    rtl::TDateTime Vencimento = 0, DataDocumento = 0;
    std::string NumeroDocumento, EspecieDoc;
    uint8_t Aceite = 0;
    rtl::TDateTime DataProcessamento = 0;
    std::string NossoNumero, UsoBanco, Carteira, CodigoMoeda;
    rtl::Currency ValorDocumento;
    rtl::TStringList Mensagem, Informativo;
    TREZoBoletoSacadoRet Sacado;
    TREZoBoletoSacadoAvalistaRet SacadoAvalista;
    rtl::TDateTime DataCredito = 0, DataDesconto = 0, DataDesconto2 = 0, DataDesconto3 = 0, DataMoraJuros = 0,
                   DataMulta = 0, DataProtesto = 0;
    int DiasDeProtesto = 0;
    // Above 0: the bank took the title as settled or written off.
    rtl::TDateTime DataBaixa = 0;
    std::string HoraBaixa;
    rtl::Currency ValorOutrasDeducoes, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorDesconto3, ValorMoraJuros,
        ValorMulta, ValorIOF, ValorDespesaCobranca, ValorOutrosCreditos, ValorRecebido;
    uint8_t CodigoNegativacao = 0, CodigoDesconto = 0, CodigoMoraJuros = 0;
    // 0 fixed value, 1 percentage, 2 none.
    uint8_t CodigoMulta = 0;
    rtl::Currency ValorPago;
    uint8_t TipoPagamento = 0;
    int QtdePagamentoParcial = 0, QtdeParcelas = 0, Parcela = 0;
    rtl::Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;
    rtl::TDateTime DataLimitePagto = 0;
    int VariacaoCarteira = 0;
    double CodigoCliente = 0;
    rtl::TDateTime DataRegistro = 0;
    rtl::Currency ValorAtual;
    std::string Contrato;
    // "1" open, "6" paid, "7" written off or cancelled where a service
    // translates a text; otherwise the service's own code.
    std::string CodigoEstadoTituloCobranca, EstadoTituloCobranca;
    rtl::TDateTime DataMovimento = 0;
    std::string EMV, URLPix, TxId, CodigoOcorrenciaCartorio, CodigoCanalPagamento, IdTituloBanco;
    // The bank's request code of a charge (Inter's PIX charges).
    std::string CodigoSolicitacao;
    bool IndicadorEsquemaCobranca = false;
};

class TREZoBoletoDadosRet {
public:
    TREZoBoletoControleNegocial ControleNegocial;
    TREZoBoletoComprovante Comprovante;
    std::string Excecao;
    TREZoBoletoIDBoleto IDBoleto;
    TREZoBoletoTituloRet TituloRet;
};

// Rejections keep their place as more are added (a reader fills the one it
// just made).
using TREZoBoletoListaRejeicao = std::deque<TREZoBoletoRejeicao>;

class TREZoBoletoRetornoWS {
public:
    TREZoBoletoHeader Header;
    std::string CodRetorno, MsgRetorno, DetalheRetorno, DescRetorno;
    TREZoBoletoDadosRet DadosRet;
    TREZoBoletoListaRejeicao ListaRejeicao;
    int HTTPResultCode = 0;
    std::string JSON, DadosEnviados;
    bool IndicadorContinuidade = false;
    int ProximoIndice = 0;
    TREZoBoletoRejeicao& CriarRejeicaoLista() { return ListaRejeicao.emplace_back(); }
    // Every field of the source; its rejections are appended to these.
    void Assign(const TREZoBoletoRetornoWS& o);
};

class TREZoBoletoPIXQRCode {
public:
    const std::string& EMV() const { return emv_; }
    const std::string& Url() const { return url_; }
    const std::string& TxId() const { return txid_; }
    void SetEMV(std::string v) { emv_ = std::move(v); }
    void SetUrl(std::string v) { url_ = std::move(v); }
    void SetTxId(std::string v) { txid_ = std::move(v); }
    // The PIX data of a dynamic charge read from a bank's file: the location
    // URL and transaction id as given, and the BR Code (with its CRC) built
    // from the title's beneficiary (name, city, postal code) and the URL.
    // An empty URL or TXID raises "URL e TXID é obrigatório!" and changes nothing.
    void GerarQrCodeDinamico(const std::string& url, const std::string& txid, TREZoTitulo& titulo);

private:
    std::string emv_, url_, txid_;
};

// ---- Title ------------------------------------------------------------------------

class TREZoSacadoAvalista {
public:
    TREZoPessoa Pessoa = pNenhum;
    std::string NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;
};

class TREZoSacado {
public:
    // Every title read from a return file has its payer: made in slabs as the titles are.
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;

    // The guarantor, made when first asked for; the const reader makes nothing.
    TREZoSacadoAvalista& SacadoAvalista() { return avalista_.Obter(); }
    const TREZoSacadoAvalista& SacadoAvalista() const { return avalista_.Ler(); }
    TREZoPessoa Pessoa = pFisica;
    std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;

private:
    TSobDemanda<TREZoSacadoAvalista> avalista_;
};

class TREZoTituloLiquidacao {
public:
    int Banco = 0;
    std::string Agencia, Origem, FormaPagto;
};

class TREZoOcorrencia {
public:
    explicit TREZoOcorrencia(TREZoTitulo* titulo) : titulo_(titulo) {}
    TREZoTipoOcorrencia Tipo = oc::toRemessaRegistrar;
    uint8_t TipoAlteracao = 0;
    // The layout's code and text of Tipo.
    std::string CodigoBanco() const;
    std::string Descricao() const;

private:
    TREZoTitulo* titulo_;
};

class TREZoDadosNFe {
public:
    std::string ChaveNFe, NumeroNFe;
    rtl::Currency ValorNFe;
    rtl::TDateTime DataEmissaoNFe = 0;
};

// The texts of a title that few layouts use, kept apart and made on first use.
class TREZoTituloTextosRaros {
public:
    std::string Instrucao3, Instrucao4, Instrucao5, NossoNumeroCorrespondente, EspecieMod, OrgaoNegativador,
        IdTituloBanco;
    // What the title charges for, line by line (Cora's services).
    rtl::TStringList DetalheServico;
};

class TREZoTitulo {
public:
    explicit TREZoTitulo(TREZoBoleto* boleto);
    TREZoTitulo(const TREZoTitulo&) = delete;
    TREZoTitulo& operator=(const TREZoTitulo&) = delete;
    // Titles come by the thousand from a return file: they are made in slabs.
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;

    TREZoBoleto* REZoBoleto() const { return boleto_; }

    std::string Instrucao1, Instrucao2;
    // The bank's text, shared by its titles until one is given its own.
    TTextoPartilhado LocalPagamento;
    TREZoOcorrencia OcorrenciaOriginal{this};
    uint8_t TipoDesconto = 0, TipoDesconto2 = 0, TipoDesconto3 = 0;
    rtl::Currency PercentualMulta;   // the rate, or the amount when MultaValorFixo
    bool MultaValorFixo = false;
    // Set when the title is made if the bank, not the beneficiary, issues the boleto.
    bool EmissaoPeloBanco = false;
    // The messages go on the back of the boleto.
    bool ImprimirNoVerso = false;
    std::string SeuNumero;
    uint8_t TipoDiasProtesto = 0, TipoDiasNegativacao = 0;
    bool TituloUnico = true;
    rtl::Currency ValorDescontoPorDia;
    rtl::TDateTime DataDocumento = 0;
    std::string NumeroDocumento;
    std::string EspecieDoc = "DM";
    uint8_t Aceite = 1;
    rtl::TDateTime DataProcessamento;
    TREZoTituloLiquidacao Liquidacao;
    bool IndicadorEntrega = false;
    rtl::TDateTime DataOcorrencia = 0, DataCredito = 0, DataDesconto = 0, DataDesconto2 = 0, DataDesconto3 = 0,
                   DataMoraJuros = 0, DataMulta = 0, DataBaixa = 0, DataLimitePagamento = 0, DataAbatimento = 0;
    rtl::Currency ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorDesconto3;
    rtl::Currency ValorMoraJuros;   // R$ a day, or the rate (by CodigoMoraJuros)
    rtl::Currency ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos, ValorRecebido;
    std::string CodigoLiquidacao, CodigoLiquidacaoDescricao;
    uint8_t ResponsavelEmissao = 1;
    uint8_t CodigoNegativacao = 0;
    bool IndicadorDesconto = false;
    uint8_t CodigoMoraJuros = 0;
    uint8_t CodigoMulta = 0;
    std::string CodigoGeracao = "2";
    rtl::Currency ValorPago;
    // Where a settling amount (the value, what was paid or credited) was read
    // blank from a return line; empty when none was (LerValorLiquidacao).
    std::string ValorEmBranco;
    TREZoCaracTitulo CaracTitulo = tcSimples;
    std::vector<TREZoDadosNFe> ListaDadosNFe;
    uint8_t TipoPagamento = 0;
    int QtdePagamentoParcial = 0, QtdeParcelas = 0;
    rtl::Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;

    // The parts a title made from a return file seldom has, made on first
    // use; each const reader makes nothing and gives an empty part instead.
    TREZoSacado& Sacado() { return sacado_.Obter(); }
    const TREZoSacado& Sacado() const { return sacado_.Ler(); }
    rtl::TStringList& Mensagem() { return mensagem_.Obter(); }
    const rtl::TStringList& Mensagem() const { return mensagem_.Ler(); }
    rtl::TStringList& Informativo() { return informativo_.Obter(); }
    const rtl::TStringList& Informativo() const { return informativo_.Ler(); }
    // The return's reason codes and their texts, line by line. A reader adds
    // them with AdicionarMotivo; the lists are made when first asked for.
    rtl::TStringList& MotivoRejeicaoComando() { return listasMotivos().Codigos; }
    const rtl::TStringList& MotivoRejeicaoComando() const { return lerMotivos().Codigos; }
    rtl::TStringList& DescricaoMotivoRejeicaoComando() { return listasMotivos().Descricoes; }
    const rtl::TStringList& DescricaoMotivoRejeicaoComando() const { return lerMotivos().Descricoes; }
    // A reason and its text. `textoFixo` lives as long as the program (a
    // bank's table or a literal): a short code with such a text is kept
    // without a copy of either until the lists are asked for.
    void AdicionarMotivo(std::string_view codigo, const char* textoFixo);
    void AdicionarMotivo(std::string_view codigo, std::string texto);
    std::string& Instrucao3() { return raros_.Obter().Instrucao3; }
    const std::string& Instrucao3() const { return raros_.Ler().Instrucao3; }
    std::string& Instrucao4() { return raros_.Obter().Instrucao4; }
    const std::string& Instrucao4() const { return raros_.Ler().Instrucao4; }
    std::string& Instrucao5() { return raros_.Obter().Instrucao5; }
    const std::string& Instrucao5() const { return raros_.Ler().Instrucao5; }
    std::string& NossoNumeroCorrespondente() { return raros_.Obter().NossoNumeroCorrespondente; }
    const std::string& NossoNumeroCorrespondente() const { return raros_.Ler().NossoNumeroCorrespondente; }
    // The bank's own identifier of the title, as a return gives it.
    std::string& IdTituloBanco() { return raros_.Obter().IdTituloBanco; }
    const std::string& IdTituloBanco() const { return raros_.Ler().IdTituloBanco; }
    rtl::TStringList& DetalheServico() { return raros_.Obter().DetalheServico; }
    const rtl::TStringList& DetalheServico() const { return raros_.Ler().DetalheServico; }
    std::string& EspecieMod() { return raros_.Obter().EspecieMod; }
    const std::string& EspecieMod() const { return raros_.Ler().EspecieMod; }
    std::string& OrgaoNegativador() { return raros_.Obter().OrgaoNegativador; }
    const std::string& OrgaoNegativador() const { return raros_.Ler().OrgaoNegativador; }
    TREZoBoletoRetornoWS& RetornoWeb() { return retornoWeb_.Obter(); }
    const TREZoBoletoRetornoWS& RetornoWeb() const { return retornoWeb_.Ler(); }

    // Fields with rules (see the setters).
    std::string GetNossoNumero();
    void SetNossoNumero(std::string_view v);
    const std::string& GetCarteira() const { return carteira_; }
    void SetCarteira(std::string_view v);
    const std::string& GetCodigoMora() const { return codigoMora_; }
    void SetCodigoMora(std::string_view v);
    rtl::Currency GetValorDocumento() const { return valorDocumento_; }
    void SetValorDocumento(rtl::Currency v);
    rtl::TDateTime GetVencimento() const { return vencimento_; }
    void SetVencimento(rtl::TDateTime v);
    rtl::TDateTime GetDataProtesto() const { return dataProtesto_; }
    void SetDataProtesto(rtl::TDateTime v);
    int GetDiasDeProtesto() const { return diasProtesto_; }
    void SetDiasDeProtesto(int v) { diasProtesto_ = v; }
    rtl::TDateTime GetDataNegativacao() const { return dataNegativacao_; }
    void SetDataNegativacao(rtl::TDateTime v);
    int GetDiasDeNegativacao() const { return diasNegativacao_; }
    void SetDiasDeNegativacao(int v) { diasNegativacao_ = v; }
    int GetParcela() const { return parcela_; }
    void SetParcela(int v);
    int GetTotalParcelas() const { return totalParcelas_; }
    void SetTotalParcelas(int v);
    // The PIX code, made on first use (taken from the web answer while it has none).
    TREZoBoletoPIXQRCode& GetQrCode();
    TREZoDadosNFe& AdicionarDadosNFe() { return ListaDadosNFe.emplace_back(); }

private:
    void recalcularProtesto();
    void recalcularNegativacao();
    TREZoBoleto* boleto_;
    std::string nossoNumero_, carteira_, codigoMora_;
    rtl::Currency valorDocumento_;
    rtl::TDateTime vencimento_ = 0, dataProtesto_ = 0, dataNegativacao_ = 0;
    int diasProtesto_ = 0, diasNegativacao_ = 0, parcela_ = 0, totalParcelas_ = 0;
    TSobDemanda<TREZoSacado> sacado_;
    // A return's reasons and their texts go together: one part holds both lists.
    struct TMotivos {
        rtl::TStringList Codigos, Descricoes;
    };
    // Reasons waiting for the lists: codes of up to three characters inline
    // and the bank's own texts, as most return records give them. Only used
    // while the lists are not made; making them moves these in, in order.
    struct TMotivosPendentes {
        struct TMotivo {
            char codigo[3];
            uint8_t tamanho;
            const char* texto;
        };
        TMotivo itens[5];
        uint8_t quantidade = 0;
    };
    TMotivos& listasMotivos() const;
    const TMotivos& lerMotivos() const;
    TSobDemanda<rtl::TStringList> mensagem_, informativo_;
    // Made on a const read as well: the lists stand for the pending reasons.
    mutable TSobDemanda<TMotivos> motivos_;
    mutable TSobDemanda<TMotivosPendentes> pendentes_;
    TSobDemanda<TREZoBoletoRetornoWS> retornoWeb_;
    TSobDemanda<TREZoBoletoPIXQRCode> qrCode_;
    TSobDemanda<TREZoTituloTextosRaros> raros_;
};

// A title's settling amount from its return line (LerValorLiquidacao: blank
// is kept as the title's ValorEmBranco, and refuses the return when the
// title's occurrence settles it).
inline rtl::Currency LerValorLiquidacao(TREZoTitulo& t, std::string_view campo) {
    return quarv::LerValorLiquidacao(campo, t.ValorEmBranco);
}

// ---- Beneficiary --------------------------------------------------------------------

class TREZoCedenteWS {
public:
    std::string ClientID, ClientSecret, KeyUser, Scope;
    bool IndicadorPix = false, IndicadorEmail = false, IndicadorSMS = false;
};

class TREZoBoletoChavePIX {
public:
    TREZoPIXTipoChave TipoChavePIX = tchNenhuma;
    std::string Chave;
};

class TREZoCedente {
public:
    explicit TREZoCedente(TREZoBoleto* boleto) : boleto_(boleto) {}
    std::string Nome, FantasiaCedente, CodigoCedente, CodigoTransmissao, AgenciaDigito, ContaDigito, Modalidade,
        Convenio;
    TREZoTipoCarteira TipoCarteira = tctSimples;
    TREZoResponEmissao ResponEmissao = tbCliEmite;
    TREZoCaracTitulo CaracTitulo = tcSimples;
    std::string Logradouro, NumeroRes, Complemento, Bairro, Cidade, UF, CEP, Telefone, CodigoFlash,
        DigitoVerificadorAgenciaConta;
    TREZoCedenteWS CedenteWS;
    TREZoIdentDistribuicao IdentDistribuicao = tbClienteDistribui;
    std::string Operacao;
    // The account's layout writes no agency digit in its files nor its
    // boleto: an account without one is not refused for it.
    bool DigitoAgenciaDispensado = false;
    TREZoBoletoChavePIX PIX;
    TREZoIntegradoraBoleto IntegradoraBoleto = tibNenhum;
    uint8_t TipoDocumento = 1;

    const std::string& GetCNPJCPF() const { return cnpjcpf_; }
    void SetCNPJCPF(std::string_view v);
    const std::string& GetAgencia() const { return agencia_; }
    void SetAgencia(std::string_view v);
    const std::string& GetConta() const { return conta_; }
    void SetConta(std::string_view v);
    TREZoPessoaCedente GetTipoInscricao() const { return tipoInscricao_; }
    void SetTipoInscricao(TREZoPessoaCedente v) { tipoInscricao_ = v; }

private:
    TREZoBoleto* boleto_;
    std::string cnpjcpf_, agencia_, conta_;
    TREZoPessoaCedente tipoInscricao_ = pJuridica;
};

// ---- Bank layout base -----------------------------------------------------------------

using TListaRegistros = std::vector<std::string>;
// The detail records of a CNAB 240 remittance built so far: every line
// after the file and batch headers.
int ContarRegistros240(const TListaRegistros& linhas);
// The lines of a return file, as views into its text.
using TLinhasRetorno = std::vector<std::string_view>;

class TREZoBancoClass {
public:
    explicit TREZoBancoClass(TREZoBanco* banco);
    virtual ~TREZoBancoClass() = default;
    TREZoBancoClass(const TREZoBancoClass&) = delete;
    TREZoBancoClass& operator=(const TREZoBancoClass&) = delete;

    int Digito = 0;
    std::string Nome = "Não definido";
    int Numero = 0;
    rtl::TREZoCalcDigito CalcDigito;
    int TamanhoAgencia = 4, TamanhoCarteira = 0, TamanhoConta = 10;
    TREZoBanco* REZoBanco;
    int TamanhoMaximoNossoNum = 10;
    int TamanhoNumeroDocumento = 15;
    rtl::TStringList OrientacoesBanco;
    std::string CodigosMoraAceitos = "12";
    std::string CodigosGeracaoAceitos = "0123456789";
    int NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0, LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;
    int MultiplicadorInicial = 0, MultiplicadorFinal = 0, MultiplicadorAtual = 0;
    std::string IdentificacaoSistema;
    std::string DensidadeGravacao;
    int QtdRegsLote = 0, QtdTitulosLote = 0;
    rtl::Currency ValorTotalTitulos;
    int DigitosSequenciaArquivo = 2;

    TREZoBoleto& Boleto() const;
    TREZoCedente& Cedente() const;

    // The 82 operations, in slot order.
    virtual std::string GetLocalPagamento();
    virtual std::string CalcularDigitoCodigoBarras(const std::string& codigoBarras);
    virtual std::string CalcularFatorVencimento(rtl::TDateTime vencimento);
    virtual std::string FormatarMoraJuros(int tamanho, TREZoTitulo& t);
    virtual std::string ComporCarteiraNossoNumero(TREZoTitulo& t);
    virtual std::string GetDigitoCalculado();
    virtual std::string MontarCampoLivre(TREZoTitulo& t);
    // A title's wallet as the layout keeps it (zero-filled to its size).
    virtual std::string FormatarCarteira(std::string_view Carteira) const;
    virtual void ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito);
    virtual std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro);
    virtual std::string GetCodigoEspecieDocumento(TREZoTitulo& t);
    virtual std::string GetTipoInscricaoSacado(TREZoTitulo& t);
    virtual std::string GetTipoInscricaoAvalista(TREZoTitulo& t);
    virtual std::string GetCodigoEmissaoBoleto(TREZoTitulo& t);
    virtual std::string MontarInstrucoesProtesto(TREZoTitulo& t);
    virtual std::string GetCodigoCaracteristicaTitulo(TREZoTitulo& t);
    virtual std::string GetCodigoProtesto(TREZoTitulo& t);
    virtual std::string GetTipoDiasProtesto(TREZoTitulo& t);
    virtual std::string GetCodigoAceite(TREZoTitulo& t);
    virtual std::string GetCodigoMora(TREZoTitulo& t);
    virtual std::string FormatarDataMoraJuros(TREZoTitulo& t, const std::string& formato);
    virtual std::string GetCodigoDesconto(TREZoTitulo& t);
    virtual std::string FormatarDataDesconto(TREZoTitulo& t, const std::string& formato);
    virtual std::string GetCodigoMulta(TREZoTitulo& t);
    virtual std::string FormatarDataMulta(TREZoTitulo& t, const std::string& formato);
    virtual std::string LerNossoNumeroRetorno(const std::string& linha);
    virtual int GetTamanhoContaRetorno();
    virtual int GetTamanhoAgenciaRetorno();
    virtual int GetPosicaoNossoNumeroRetorno();
    virtual int GetTamanhoNossoNumeroRetorno();
    virtual int GetPosicaoCarteiraRetorno();
    // The wallet's width in a CNAB 240 return (TamanhoCarteira).
    virtual int GetTamanhoCarteiraRetorno();
    virtual std::string LerDataRetorno(const std::string& linha);
    virtual std::string LerSeuNumeroRetorno(const std::string& linha);
    virtual std::string LerCNPJCPFRetorno(const std::string& linha);
    virtual std::string LerNumeroDocumentoRetorno(const std::string& linha);
    virtual void LerMotivosRejeicaoRetorno(const std::string& linha, TREZoTitulo& t);
    virtual void LerComplementoRetorno(const std::string& linha, TREZoTitulo& t);
    virtual std::string GetTipoInscricaoCedente();
    virtual std::string GetCodigoResponsavelEmissao();
    virtual std::string FormatarConvenio(int tamanho);
    virtual std::string GetDigitoAgencia();
    virtual std::string GetDigitoConta();
    virtual std::string GetDigitoAgenciaConta();
    virtual std::string GetReservadoHeader240();
    virtual std::string GetContaHeader240();
    // The CNAB 240 headers' account area (059-072) holds the beneficiary
    // code, not an account: where GetContaHeader240 writes one.
    virtual bool CodigoCedenteNoCabecalho240();
    virtual std::string GetCodigoCedente();
    virtual std::string GetCodigoTipoDocumento();
    virtual std::string GetCodigoAceiteSN(TREZoTitulo& t);
    virtual void ValidarAgencia();
    virtual void ValidarDigitoAgencia();
    virtual void ValidarConta();
    virtual void ValidarDigitoConta();
    virtual void ValidarNomeCedente();
    virtual std::string CalcularDigitoNossoNumero(TREZoTitulo& t);
    virtual int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                                 const std::string& convenio);
    virtual std::string TipoDescontoToCodigo(int tipo);
    virtual std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo);
    virtual TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo);
    virtual std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo);
    virtual std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo);
    virtual std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo);
    virtual std::string TipoAlteracaoToDescricao(int tipo);
    virtual std::string TipoAlteracaoToCodigo(int tipo);
    virtual TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo);
    virtual std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo);
    virtual std::string MontarCodigoBarras(TREZoTitulo& t);
    virtual std::string MontarCampoNossoNumero(TREZoTitulo& t);
    // Whether the bank gives the titles of the wallet their numbers itself
    // (its remittance sends none): a boleto of it waits for the bank's number.
    virtual bool NumeraOsTitulos(const std::string& /*carteira*/) const { return false; }
    virtual std::string MontarLinhaDigitavel(const std::string& codigoBarras, TREZoTitulo& t);
    virtual std::string MontarCampoCodigoCedente(TREZoTitulo& t);
    virtual std::string MontarCampoCarteira(TREZoTitulo& t);
    virtual void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas);
    virtual std::string GerarRegistroHeader240(int numeroRemessa);
    // Whether the bank takes CNAB 240 files at all (some have CNAB 400 alone).
    virtual bool TemCNAB240() const { return true; }
    virtual void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas);
    virtual std::string GerarRegistroTransacao240(TREZoTitulo& t);
    virtual void GerarRegistroTrailler400(TListaRegistros& linhas);
    virtual std::string GerarRegistroTrailler240(TListaRegistros& linhas);
    virtual void LerRetorno400(const TLinhasRetorno& linhas);
    virtual void LerRetorno240(const TLinhasRetorno& linhas);
    virtual void LerPIXRetorno(TREZoTitulo& t, const std::string& linha);
    virtual rtl::Currency CalcularMoraJuros(TREZoTitulo& t);
    virtual rtl::Currency CalcularMulta(TREZoTitulo& t);
    virtual std::string GetNomeArquivoRemessa();
    virtual bool ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                     const std::string& cnpjcpf = {}, bool compararCodigoCedente = false);

    // The batch counters back to 0 (before a remittance and after every CNAB
    // 240 trailer); a layout with counters of its own zeroes them too.
    virtual void ZerarContadoresLote();

protected:
    // The base trailers of a CNAB 240 batch and file.
    std::string trailers240(TListaRegistros& linhas);
};

// How a layout class is made; the bank layouts register theirs at start-up.
using TFabricaLayout = std::unique_ptr<TREZoBancoClass> (*)(TREZoBanco*);
void RegistrarLayoutBoleto(TREZoTipoCobranca tipo, TFabricaLayout fabrica);

// ---- Bank --------------------------------------------------------------------------------

class TREZoBanco {
public:
    explicit TREZoBanco(TREZoBoleto* owner);
    ~TREZoBanco();
    TREZoBanco(const TREZoBanco&) = delete;
    TREZoBanco& operator=(const TREZoBanco&) = delete;

    TREZoBoleto& Boleto() const { return *boleto_; }
    TREZoBancoClass& Layout() const { return *layout_; }

    int Numero() const { return layout_->Numero; }
    int Digito() const { return layout_->Digito; }
    const std::string& Nome() const { return layout_->Nome; }
    int GetTamanhoMaximoNossoNum() const { return layout_->TamanhoMaximoNossoNum; }
    void SetTamanhoMaximoNossoNum(int v) { layout_->TamanhoMaximoNossoNum = v; }
    TREZoTipoCobranca GetTipoCobranca() const { return tipo_; }
    void SetTipoCobranca(TREZoTipoCobranca v);
    const rtl::TStringList& OrientacoesBanco() const { return layout_->OrientacoesBanco; }
    void SetOrientacoesBanco(const rtl::TStringList& v) { layout_->OrientacoesBanco = v; }
    std::string GetLocalPagamento();
    void SetLocalPagamento(std::string_view v);
    // The same text, one string that the titles made from now on share.
    const std::shared_ptr<const std::string>& LocalPagamentoPartilhado();
    int NumeroCorrespondente() const { return layout_->NumeroCorrespondente; }
    int GetLayoutVersaoArquivo() const { return layout_->LayoutVersaoArquivo; }
    void SetLayoutVersaoArquivo(int v) { layout_->LayoutVersaoArquivo = v; }
    int GetLayoutVersaoLote() const { return layout_->LayoutVersaoLote; }
    void SetLayoutVersaoLote(int v) { layout_->LayoutVersaoLote = v; }
    int GetCasasDecimaisMoraJuros() const { return layout_->CasasDecimaisMoraJuros; }
    void SetCasasDecimaisMoraJuros(int v) { layout_->CasasDecimaisMoraJuros = v; }
    const std::string& GetDensidadeGravacao() const { return layout_->DensidadeGravacao; }
    void SetDensidadeGravacao(std::string v) { layout_->DensidadeGravacao = std::move(v); }
    std::string CIP;
    int TamanhoAgencia() const { return layout_->TamanhoAgencia; }
    int TamanhoCarteira() const { return layout_->TamanhoCarteira; }
    int TamanhoConta() const { return layout_->TamanhoConta; }
    const std::string& CodigosMoraAceitos() const { return layout_->CodigosMoraAceitos; }

    // Forwarded to the layout.
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia t) { return layout_->TipoOcorrenciaToDescricao(t); }
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia t) { return layout_->TipoOcorrenciaToCod(t); }
    virtual std::string TipoAlteracaoToDescricao(int t) { return layout_->TipoAlteracaoToDescricao(t); }
    virtual std::string TipoAlteracaoToCodigo(int t) { return layout_->TipoAlteracaoToCodigo(t); }
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia t, int m) {
        return layout_->CodMotivoRejeicaoToDescricao(t, m);
    }
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) { return layout_->CalcularDigitoNossoNumero(t); }
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nn,
                                         const std::string& convenio) {
        return layout_->CalcularTamanhoMaximoNossoNumero(carteira, nn, convenio);
    }
    std::string MontarCampoNossoNumero(TREZoTitulo& t) { return layout_->MontarCampoNossoNumero(t); }
    bool NumeraOsTitulos(const std::string& carteira) const { return layout_->NumeraOsTitulos(carteira); }
    std::string MontarCodigoBarras(TREZoTitulo& t) { return layout_->MontarCodigoBarras(t); }
    std::string MontarLinhaDigitavel(const std::string& cb, TREZoTitulo& t) {
        return layout_->MontarLinhaDigitavel(cb, t);
    }
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) { return layout_->MontarCampoCodigoCedente(t); }
    std::string MontarCampoCarteira(TREZoTitulo& t) { return layout_->MontarCampoCarteira(t); }
    std::string GetNomeArquivoRemessa() { return layout_->GetNomeArquivoRemessa(); }

private:
    TREZoBoleto* boleto_;
    TREZoTipoCobranca tipo_ = cobNenhum;
    std::unique_ptr<TREZoBancoClass> layout_;
    std::string localPagamento_;
    std::shared_ptr<const std::string> localPartilhado_;
};

// ---- Configuration, web-service hook -------------------------------------------------

class TREZoArquivos {
public:
    TNivelLog LogNivel = logNenhum;
    std::string NomeArquivoLog, PathGravarRegistro;
    std::function<void(const std::string& linha, bool& tratado)> OnGravarLog;
    void Assign(const TREZoArquivos& o) {
        LogNivel = o.LogNivel;
        PathGravarRegistro = o.PathGravarRegistro;
        NomeArquivoLog = o.NomeArquivoLog;
    }
};

// A period of a list query; a bound of 0 is not sent.
class TREZoDataPeriodo {
public:
    rtl::TDateTime DataInicio = 0, DataFinal = 0;
};

// The filter of the banks' list queries; every field starts unset.
class TREZoBoletoWSFiltroConsulta {
public:
    int ContaCaucao = 0;
    std::string CNPJCPFPagador;
    TREZoDataPeriodo DataVencimento, DataRegistro, DataPagamento, DataMovimento;
    // 0 none chosen; 1 open, 2 settled or written off, 3 written off (as each bank reads them).
    uint8_t IndicadorSituacao = 0;
    // 0 all, 1 not yet due, 2 overdue.
    uint8_t SituacaoVencimento = 0;
    int CodigoEstadoTituloCobranca = 0;
    // 0 no restriction, 2 overdue only, another value not overdue.
    uint8_t BoletoVencido = 0;
    double IndiceContinuidade = 0;
    int ModalidadeCobranca = 0, CarteiraConvenio = 0, VariacaoCarteiraConvenio = 0, CodigoSolicitacao = 0;
    std::string IdArquivo;
    void SetIndicadorSituacao(uint8_t v) { IndicadorSituacao = v; }
};

class TREZoWebService {
public:
    TREZoWebService() = default;
    virtual ~TREZoWebService() = default;
    TTipoAmbienteWS Ambiente = tawsHomologacao;
    TOperacao Operacao = tpInclui;
    std::string VersaoDF = "1.2";
    std::string ArquivoCRT, ArquivoKEY;
    int TimeOut = 30000;
    bool UseCertificateHTTP = true;
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    TREZoBoletoWSFiltroConsulta Filtro;
    // Hosts of the banks' APIs and token services by key (the clients'
    // defaults come from the banks' developer documentation).
    std::map<std::string, std::string> Enderecos;
    // Authorities (PEM) trusted for the banks' servers besides the system's.
    std::string AutoridadesConfiaveis;
    const std::string& GetCertificado() const { return certificado_; }
    void SetCertificado(std::string v) {
        certificado_ = std::move(v);
        ArquivoCRT.clear();
    }
    const std::string& GetChavePrivada() const { return chavePrivada_; }
    void SetChavePrivada(std::string v) {
        chavePrivada_ = std::move(v);
        ArquivoKEY.clear();
    }
    virtual bool Enviar();

private:
    std::string certificado_, chavePrivada_;
};

class TConfiguracoes {
public:
    TREZoArquivos Arquivos;
    TREZoWebService WebService;
};

// The dispatcher of the banks' online registration services, which the
// web-service side registers at start-up. Without one, sending answers
// that the service is not available.
class IBoletoWS {
public:
    virtual ~IBoletoWS() = default;
    // Sends every title (or one query); raises on failure.
    virtual bool Enviar() = 0;
    // Whether a return handler answered, its result code and response text.
    virtual bool TemRetorno() const = 0;
    virtual int CodigoRetorno() const = 0;
    virtual std::string TextoRetorno() const = 0;
};
using TFabricaBoletoWS = std::function<std::unique_ptr<IBoletoWS>(TREZoBoleto&)>;
void RegistrarBoletoWS(TFabricaBoletoWS fabrica);

// ---- Component ------------------------------------------------------------------------------

class TREZoBoleto {
public:
    TREZoBoleto();
    ~TREZoBoleto();
    TREZoBoleto(const TREZoBoleto&) = delete;
    TREZoBoleto& operator=(const TREZoBoleto&) = delete;

    bool Homologacao = false;
    TREZoBanco Banco{this};
    TREZoCedente Cedente{this};
    std::string NomeArqRemessa, DirArqRemessa, NomeArqRetorno, DirArqRetorno;
    // The prefix of a remittance file name a layout makes up.
    std::string PrefixArqRemessa;
    int NumeroArquivo = 0;
    rtl::TDateTime DataArquivo = 0, DataCreditoLanc = 0;
    bool LeCedenteRetorno = false;
    TREZoLayoutRemessa LayoutRemessa = c400;
    bool RemoveAcentosArqRemessa = false;
    bool LerNossoNumeroCompleto = false;
    TConfiguracoes Configuracoes;
    std::string KeySoftwareHouse;
    // Before a token is asked for, the host may hand one it kept (and its
    // validity); afterwards it is told the token in use.
    std::function<void(std::string& token, rtl::TDateTime& validade)> OnAntesAutenticar;
    std::function<void(const std::string& token, rtl::TDateTime validade)> OnDepoisAutenticar;

    std::vector<std::unique_ptr<TREZoTitulo>> ListadeBoletos;
    std::vector<std::unique_ptr<TREZoBoletoRetornoWS>> ListaRetornoWeb;

    TREZoTitulo& AdicionarTitulo();
    // Every title freed (ListadeBoletos emptied).
    void LimparTitulos();
    TREZoBoletoRetornoWS& AdicionarRetornoWeb();
    int QuantidadeTitulos() const { return static_cast<int>(ListadeBoletos.size()); }
    void ChecarDadosObrigatorios();

    // The remittance into a stream; returns the name the file should have.
    std::string GerarRemessaStream(int numeroRemessa, rtl::TStream& stream);
    // The remittance as a file in DirArqRemessa (written only once it is whole).
    std::string GerarRemessa(int numeroRemessa);
    // Reads a return file (NomeArqRetorno, or DirArqRetorno + it) or a stream.
    // The titles of one reading share its time as their processing date.
    void LerRetorno(rtl::TStream* stream = nullptr);
    // Registers the titles online through the bank's web service.
    bool Enviar();
    // The collection kind of a bank code (and carteira for 637 and 643).
    TREZoTipoCobranca GetTipoCobranca(int numeroBanco, const std::string& carteira = {});

    // The printout linked both ways.
    TREZoBoletoFCClass* GetREZoBoletoFC() const { return fc_; }
    void SetREZoBoletoFC(TREZoBoletoFCClass* fc);

private:
    friend class TREZoBoletoFCClass;
    friend class TREZoTitulo;
    // The remittance records (each entry may hold several lines).
    TListaRegistros gerarRegistros(int numeroRemessa);
    TREZoBoletoFCClass* fc_ = nullptr;
    // The time of the return being read (0 outside a reading).
    rtl::TDateTime horaLeitura_ = 0;
};

// ---- Printout base --------------------------------------------------------------------------

class TREZoBoletoFCClass {
public:
    TREZoBoletoFCClass();
    virtual ~TREZoBoletoFCClass();
    TREZoBoletoFCClass(const TREZoBoletoFCClass&) = delete;
    TREZoBoletoFCClass& operator=(const TREZoBoletoFCClass&) = delete;

    TREZoBoleto* GetREZoBoleto() const { return boleto_; }
    void SetREZoBoleto(TREZoBoleto* b);
    TREZoBolLayOut LayOut = lPadrao;
    bool MostrarPreview = true, MostrarSetup = true, MostrarProgresso = true;
    int GetNumCopias() const { return numCopias_; }
    void SetNumCopias(int v) { numCopias_ = v < 0 ? 0 : v; }
    TREZoBoletoFCFiltro Filtro = fiNenhum;
    std::string SoftwareHouse, PrinterName;
    const std::string& GetDirLogo() const { return dirLogo_; }
    void SetDirLogo(std::string_view v);
    std::string GetNomeArquivo() const;
    void SetNomeArquivo(std::string v) { nomeArquivo_ = std::move(v); }
    bool CalcularNomeArquivoPDFIndividual = true;
    std::string PdfSenha;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    std::string TituloPreview;
    double MargemInferior = 0, MargemSuperior = 0, MargemEsquerda = 0, MargemDireita = 0;
    int IndiceImprimirIndividual = -1;

    virtual void Imprimir();
    virtual void Imprimir(rtl::TStream* stream);
    virtual std::string GerarPDF();
    virtual std::string GerarPDF(int indice);
    virtual void GerarPDF(rtl::TStream* stream);
    virtual void GerarPDF(int indice, rtl::TStream* stream);
    virtual void GerarHTML();
    virtual void GerarJPG();

private:
    friend class TREZoBoleto;
    void gerarArquivo(TREZoBoletoFCFiltro filtro, const char* extensao);
    TREZoBoleto* boleto_ = nullptr;
    int numCopias_ = 1;
    std::string dirLogo_, nomeArquivo_;
};

}  // namespace quarv::boleto
