#pragma once
// The key/value exchange files of the TEF managers and the stored replies:
// one line per field, "FFF-SSS = value" (field number with at least three
// digits, sequence with three), lines kept in ascending order of their text,
// the file written with CR LF in Windows-1252. The request a provider builds
// (TREZoTEFDReq) and the reply model read from these files
// (TREZoTEFResp, TREZoTEFDResp, TREZoTEFDRespTXT) and the pending replies
// with their totals.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "payments/tef/TEFTipos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Informacao.h"

namespace quarv::tef {

// "FFF-SSS" of a field and sequence.
std::string ChaveTEF(int identificacao, int sequencia);

class TREZoTEFLinha {
public:
    TREZoTEFLinha() = default;
    int Identificacao() const { return identificacao_; }
    int Sequencia() const { return sequencia_; }
    const rtl::TREZoInformacao& Informacao() const { return informacao_; }
    rtl::TREZoInformacao& Informacao() { return informacao_; }
    virtual ~TREZoTEFLinha() = default;
    virtual std::string Linha() const;
    virtual void SetLinha(std::string_view linha);
    std::string Chave() const;

private:
    int identificacao_ = 0;
    int16_t sequencia_ = 0;
    rtl::TREZoInformacao informacao_;
    std::string linha_;
    size_t separador_ = std::string::npos;
};

// Counts a reply file gives for what it holds, kept to what it can hold: a
// number of lines no larger than the file's (each counted line is a line of
// the file), a number of instalments of the two digits every manager writes.
inline int LimiteDoArquivo(int quantidade, int linhasDoArquivo) {
    return quantidade < 0 ? 0 : quantidade > linhasDoArquivo ? linhasDoArquivo : quantidade;
}
inline int LimiteParcelas(int quantidade) { return quantidade < 0 ? 0 : quantidade > 99 ? 99 : quantidade; }

class TREZoTEFArquivo {
public:
    TREZoTEFArquivo() = default;
    virtual ~TREZoTEFArquivo() = default;
    TREZoTEFArquivo(const TREZoTEFArquivo& o) : linhas_(o.Conteudo()) {}
    TREZoTEFArquivo& operator=(const TREZoTEFArquivo& o) {
        if (this != &o) {
            linhas_ = o.Conteudo();
            fora_.clear();
        }
        return *this;
    }

    // The lines, in ascending order of their text.
    const std::vector<std::string>& Conteudo() const {
        Ordenar();
        return linhas_;
    }
    int Count() const { return static_cast<int>(Conteudo().size()); }
    void Clear() {
        linhas_.clear();
        fora_.clear();
    }
    // Replaces the whole content by these lines (sorted, equal lines once).
    void SetConteudo(std::vector<std::string> linhas);
    // The file's text: the lines each followed by CR LF (UTF-8).
    std::string Texto() const;

    // Removes the line of the key and, when the value is not empty, adds
    // "key = value": an empty value deletes the field.
    virtual void GravaInformacao(std::string_view chave, std::string_view informacao);
    virtual void GravaInformacao(std::string_view chave, const rtl::TREZoInformacao& informacao);
    virtual void GravaInformacao(int identificacao, int sequencia, std::string_view informacao);
    virtual void GravaInformacao(int identificacao, int sequencia, const rtl::TREZoInformacao& informacao);
    // The value of a field; a missing field reads as one space.
    virtual const rtl::TREZoInformacao& LeInformacao(int identificacao, int sequencia = 0);
    virtual const rtl::TREZoInformacao& LeInformacao(std::string_view chave);
    // The line of a field in the line object every look-up of this file
    // reuses (valid until the next look-up).
    virtual const TREZoTEFLinha& LeLinha(int identificacao, int sequencia = 0);
    virtual const TREZoTEFLinha& LeLinha(std::string_view chave);
    int AchaLinha(int identificacao, int sequencia = 0) const;
    int AchaLinha(std::string_view chave) const;
    const TREZoTEFLinha& GetLinha(int index);
    bool Existe(int identificacao, int sequencia = 0) const { return AchaLinha(identificacao, sequencia) >= 0; }

    // Writes the lines in Windows-1252 with CR LF, replacing the file (an
    // existing file is left alone when there are no lines). With
    // DoFlushToDisk the bytes reach the disk before it returns and the file
    // is replaced whole (a reader sees the old or the new content).
    void GravarArquivo(const std::string& NomeArquivo, bool DoFlushToDisk = false) const;
    // A card backup: as GravarArquivo (flushed), every value that holds text
    // besides its digits (a receipt, a message) with its card numbers shown
    // by their last four digits (MascararNumerosCartao); a value of digits
    // alone (an NSU, the acquirer's CNPJ) as it is.
    void GravarBackup(const std::string& NomeArquivo) const;
    // Loads the first file the name (which may be a mask) matches:
    // EREZoTEFArquivo "Arquivo: <name> não encontrado" when none does.
    void LeArquivo(const std::string& NomeArquivo);
    // Loads a file's text (UTF-8) as the content.
    void SetTexto(std::string_view texto);

private:
    // Brings the writes made out of order into the lines.
    void Ordenar() const;
    mutable std::vector<std::string> linhas_;
    // Writes that do not fall at the end wait here, in the order made, until
    // the next read: the line, or the key alone for a deletion.
    struct Escrita {
        std::string texto;
        bool apagar = false;
    };
    mutable std::vector<Escrita> fora_;
    TREZoTEFLinha linha_;
};

// A list of "name=value" lines; a line is addressed by a number written in
// decimal as its name.
class TREZoTEFParametros {
public:
    std::string ValueInfo(uint16_t AInfo) const;
    // An empty value removes the line.
    void SetValueInfo(uint16_t AInfo, const std::string& valor);
    void Add(std::string linha) { linhas_.push_back(std::move(linha)); }
    const std::vector<std::string>& Strings() const { return linhas_; }
    int Count() const { return static_cast<int>(linhas_.size()); }
    void Clear() { linhas_.clear(); }

private:
    std::vector<std::string> linhas_;
};

// Control characters made visible in a log line ("[CR]", "[LF]", "[TAB]",
// others as their number in brackets).
std::string TraduzirControles(std::string_view s);

// What a log, a trace or an error text shows of a secret (a typed password,
// a card number, its expiry or security code, track data): its length only.
std::string TextoOculto(std::string_view valor);
// The text of an exchange file for a log (TREZoTEFArquivo::Texto) with the
// values of the card fields hidden: 740 (card number), 747 (expiry).
std::string TextoParaLog(const TREZoTEFArquivo& arquivo);

// The first existing file a name or mask names ("" when none).
std::string AcharArquivoTEF(const std::string& mascara);

// The request a provider builds: each setter stores the value and writes
// its key at once.
class TREZoTEFDReq {
public:
    TREZoTEFDReq() { Clear(); }
    TREZoTEFArquivo& Conteudo() { return conteudo_; }
    const TREZoTEFArquivo& Conteudo() const { return conteudo_; }
    // Empties the content and resets the values without writing keys.
    void Clear();
    void GravaInformacao(int identificacao, int sequencia, const std::string& informacao);

    const std::string& Header() const { return header_; }
    void SetHeader(const std::string& v);
    int ID() const { return id_; }
    void SetID(int v);
    const std::string& DocumentoVinculado() const { return documentoVinculado_; }
    void SetDocumentoVinculado(const std::string& v);
    double ValorTotal() const { return valorTotal_; }
    void SetValorTotal(double v);
    int Moeda() const { return moeda_; }
    void SetMoeda(int v);
    void SetCMC7(const std::string& v) { Texto(5, cmc7_, v); }
    const std::string& CMC7() const { return cmc7_; }
    std::string TipoPessoa() const { return tipoPessoa_; }
    void SetTipoPessoa(const std::string& v) { Texto(6, tipoPessoa_, v); }
    void SetDocumentoPessoa(const std::string& v) { Texto(7, documentoPessoa_, v); }
    const std::string& DocumentoPessoa() const { return documentoPessoa_; }
    rtl::TDateTime DataCheque() const { return dataCheque_; }
    void SetDataCheque(rtl::TDateTime v);
    void SetRede(const std::string& v) { Texto(10, rede_, v); }
    const std::string& Rede() const { return rede_; }
    void SetNSU(const std::string& v);
    const std::string& NSU() const { return nsu_; }
    void SetCodigoAutorizacaoTransacao(const std::string& v);
    const std::string& CodigoAutorizacaoTransacao() const { return codigoAutorizacao_; }
    rtl::TDateTime DataHoraTransacaoComprovante() const { return dataHoraComprovante_; }
    void SetDataHoraTransacaoComprovante(rtl::TDateTime v);
    void SetFinalizacao(const std::string& v) { Texto(27, finalizacao_, v); }
    const std::string& Finalizacao() const { return finalizacao_; }
    void SetBanco(const std::string& v) { Texto(33, banco_, v); }
    void SetAgencia(const std::string& v) { Texto(34, agencia_, v); }
    void SetAgenciaDC(const std::string& v) { Texto(35, agenciaDC_, v); }
    void SetConta(const std::string& v) { Texto(36, conta_, v); }
    void SetContaDC(const std::string& v) { Texto(37, contaDC_, v); }
    void SetCheque(const std::string& v) { Texto(38, cheque_, v); }
    void SetChequeDC(const std::string& v) { Texto(39, chequeDC_, v); }

private:
    void Texto(int campo, std::string& guardado, const std::string& v);
    TREZoTEFArquivo conteudo_;
    rtl::TREZoInformacao informacao_;
    std::string header_, documentoVinculado_, cmc7_, tipoPessoa_, documentoPessoa_, rede_, nsu_,
        codigoAutorizacao_, finalizacao_, banco_, agencia_, agenciaDC_, conta_, contaDC_, cheque_, chequeDC_;
    int id_ = 0, moeda_ = 0;
    double valorTotal_ = 0;
    rtl::TDateTime dataCheque_ = 0, dataHoraComprovante_ = 0;
};

// ---- Replies ------------------------------------------------------------

enum TREZoTEFRespParceladoPor { parcNenhum, parcADM, parcLoja };
enum TREZoTEFRespTipoOperacao { opOutras, opAvista, opParcelado, opPreDatado };

struct TREZoTEFRespParcela {
    rtl::TDateTime Vencimento = 0;
    double Valor = 0;
    std::string NSUParcela;
};

struct TREZoTEFRespCB {
    double Acrescimo = 0, Desconto = 0, ValorOriginal = 0, ValorPago = 0;
    rtl::TDateTime DataVencimento = 0, DataPagamento = 0;
    std::string Documento, NSUCancelamento, NSUTransacaoCB;
    int TipoDocumento = 0;
};

struct TREZoTEFRespListaCB {
    std::vector<TREZoTEFRespCB> Titulos;
    double TotalTitulos = 0, TotalTitulosNaoPago = 0;
    void Clear() { *this = TREZoTEFRespListaCB(); }
};

struct TREZoTEFRespNFCeSAT {
    std::string CodCredenciadora, CNPJCredenciadora, Bandeira, Autorizacao, DonoCartao, DataExpiracao,
        UltimosQuatroDigitos;
    void Clear() { *this = TREZoTEFRespNFCeSAT(); }
};

// A reply. The plain properties are fields; those whose setting also writes
// an internal field of the content have setters.
class TREZoTEFResp {
public:
    TREZoTEFResp() = default;
    virtual ~TREZoTEFResp() = default;

    TREZoTEFArquivo& Conteudo() { return conteudo_; }
    const TREZoTEFArquivo& Conteudo() const { return conteudo_; }

    virtual bool TransacaoAprovada() const { return Sucesso; }
    // Copies the content, the properties, receipts, titles, card data and
    // instalments, then derives the properties again from the content.
    virtual void Assign(const TREZoTEFResp& Source);
    virtual void ConteudoToProperty() {}
    virtual void ProcessarTipoInterno(const TREZoTEFLinha& ALinha);
    virtual void Clear();
    // Clear, load the file, derive the properties.
    void LeArquivo(const std::string& NomeArquivo);
    const rtl::TREZoInformacao& LeInformacao(int identificacao, int sequencia = 0) {
        return conteudo_.LeInformacao(identificacao, sequencia);
    }

    const std::string& ArqBackup() const { return arqBackup_; }
    void SetArqBackup(const std::string& v);
    bool CNFEnviado() const { return cnfEnviado_; }
    // Also writes 899-001 ("S" or "N").
    void SetCNFEnviado(bool v);

    std::string Header;
    int ID = 0;
    std::string DocumentoVinculado;
    double ValorTotal = 0, ValorOriginal = 0, Saque = 0, Desconto = 0, TaxaServico = 0;
    int Moeda = 0;
    std::string CMC7;
    char TipoPessoa = ' ';
    std::string DocumentoPessoa;
    rtl::TDateTime DataCheque = 0;
    std::string Rede, NSU, Finalizacao, StatusTransacao;
    int TipoTransacao = 0;
    std::string CodigoAutorizacaoTransacao;
    int64_t NumeroLoteTransacao = 0;
    rtl::TDateTime DataHoraTransacaoHost = 0, DataHoraTransacaoLocal = 0, DataHoraTransacaoComprovante = 0,
                   DataHoraTransacaoCancelada = 0;
    int TipoParcelamento = 0, QtdParcelas = 0;
    rtl::TDateTime DataPreDatado = 0, DataVencimento = 0, DataEntradaCDC = 0;
    double ValorEntradaCDC = 0;
    std::string NSUTransacaoCancelada;
    int QtdLinhasComprovante = 0;
    std::string TextoEspecialOperador, TextoEspecialCliente, Autenticacao;
    std::string Banco, Agencia, AgenciaDC, Conta, ContaDC, Cheque, ChequeDC;
    std::string NomeAdministradora, Trailer, BIN, CodigoBandeiraPadrao;
    TREZoTEFRespListaCB CorrespBancarios;
    std::string CodigoOperadoraCelular, NomeOperadoraCelular, NumeroRecargaCelular;
    double ValorRecargaCelular = 0;
    std::vector<TREZoTEFRespParcela> Parcelas;
    std::vector<std::string> ImagemComprovante1aVia, ImagemComprovante2aVia;
    std::string ArqRespPendente;
    bool Confirmar = false;
    bool ViaClienteReduzida = false;
    std::string Instituicao, ModalidadePagto, ModalidadePagtoDescrita, ModalidadePagtoExtenso, CodigoRedeAutorizada;
    bool Debito = false, Credito = false, Voucher = false, Digitado = false;
    TREZoTEFRespParceladoPor ParceladoPor = parcNenhum;
    TREZoTEFRespTipoOperacao TipoOperacao = opOutras;
    std::string QRCode, IdCarteiraDigital, NomeCarteiraDigital, CodigoPSP, NSU_TEF, EndToEndID;
    TREZoTEFRespNFCeSAT NFCeSAT;
    int IdPagamento = 0, IdRespostaFiscal = 0;
    std::string SerialPOS, Estabelecimento;
    bool Sucesso = false;

protected:
    // Copies everything Assign copies, without deriving the properties.
    void CopiarDe(const TREZoTEFResp& Source) { *this = Source; }
    TREZoTEFResp(const TREZoTEFResp&) = default;
    TREZoTEFResp& operator=(const TREZoTEFResp&) = default;
    TREZoTEFArquivo conteudo_;
    std::string arqBackup_;
    bool cnfEnviado_ = false;
};

// A receipt image as one text (each line followed by CR LF).
std::string TextoImagem(const std::vector<std::string>& linhas);
// A text's lines (broken at LF, a CR before it dropped), without the empty
// ones at the end.
std::vector<std::string> LinhasDoTexto(const std::string& texto);
// A receipt line without one leading and one trailing double quote.
std::string SemAspas(std::string_view linha);

// The reply of the component: the provider kind and the payment's place in
// the coupon, both kept in the content too.
class TREZoTEFDResp : public TREZoTEFResp {
public:
    TREZoTEFDTipo TipoGP = gpNenhum;
    const std::string& IndiceFPG_ECF() const { return indiceFPG_ECF_; }
    void SetIndiceFPG_ECF(const std::string& v);   // also 899-002
    int OrdemPagamento() const { return ordemPagamento_; }
    void SetOrdemPagamento(int v);                 // also 899-003

    void Assign(const TREZoTEFResp& Source) override;
    void ProcessarTipoInterno(const TREZoTEFLinha& ALinha) override;
    void Clear() override;

private:
    std::string indiceFPG_ECF_;
    int ordemPagamento_ = 0;
};

// The reply of the file providers, read from the standard keys.
class TREZoTEFDRespTXT : public TREZoTEFDResp {
public:
    bool TransacaoAprovada() const override;
    void ConteudoToProperty() override;
    bool TrailerOk() const { return !Trailer.empty(); }
};

// A list of replies owning them.
class TREZoTEFRespostas {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    TREZoTEFDResp& Objects(int i) { return *itens_.at(static_cast<size_t>(i)); }
    const TREZoTEFDResp& Objects(int i) const { return *itens_.at(static_cast<size_t>(i)); }
    void Add(std::unique_ptr<TREZoTEFDResp> r) { itens_.push_back(std::move(r)); }
    void Insert(int i, std::unique_ptr<TREZoTEFDResp> r) { itens_.insert(itens_.begin() + i, std::move(r)); }
    void Delete(int i) { itens_.erase(itens_.begin() + i); }
    void Clear() { itens_.clear(); }
    bool Vazia() const { return itens_.empty(); }

protected:
    std::vector<std::unique_ptr<TREZoTEFDResp>> itens_;
};

class TREZoTEFRespostasPendentes : public TREZoTEFRespostas {
public:
    // Sum of (ValorTotal - Saque), rounded to cents.
    double TotalPago() const;
    // Sum of the discounts, rounded, with the sign inverted.
    double TotalDesconto() const;
};

class TREZoTEFDRespostasPendentes : public TREZoTEFRespostasPendentes {
public:
    double SaldoAPagar = 0;
    // SaldoAPagar minus what the replies not yet registered cover.
    double SaldoRestante() const;
};

}  // namespace quarv::tef
