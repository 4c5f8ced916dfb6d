#pragma once
// The Unicred layouts: Unicred RS (bank 091) and Unicred SC (through bank
// 237). The digit with weights 2 to 7 over the carteira's last two
// characters and the number, the free field, the CNAB 400 detail with the
// engine's message record, the CNAB 240 segments P, Q and R, and the code
// tables; headers, trailers and return readers are the engine's.
#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoUnicredRS : public TREZoBancoClass {
public:
    explicit TREZoBancoUnicredRS(TREZoBanco* banco);

    std::string ComporCarteiraNossoNumero(TREZoTitulo& t) override;
    std::string GetDigitoCalculado() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GetCodigoMora(TREZoTitulo& t) override;
    std::string GetCodigoDesconto(TREZoTitulo& t) override;
    std::string GetCodigoMulta(TREZoTitulo& t) override;
    int GetTamanhoContaRetorno() override;
    int GetPosicaoNossoNumeroRetorno() override;
    int GetTamanhoNossoNumeroRetorno() override;
    int GetPosicaoCarteiraRetorno() override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string GetContaHeader240() override;
    bool CodigoCedenteNoCabecalho240() override;
    int GetTamanhoCarteiraRetorno() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;

protected:
    // The carteira's last two characters (digit, free field, printed number and segment P).
    static std::string CarteiraDois(const TREZoTitulo& t);
    // The detail record of this bank, then the engine's message record.
    void AcrescentarDetalhe(TREZoTitulo& t, TListaRegistros& linhas, std::string detalhe);
    // The start of a CNAB 240 segment (bank, batch 0001, type 3, the next
    // sequence of the batch, the letter, a blank, the movement code).
    void InicioSegmento240(TRegistroCNAB& r, const char* segmento, const std::string& movimento);
    std::string SegmentoP240(TREZoTitulo& t, const std::string& movimento);
    std::string SegmentoQ240(TREZoTitulo& t, const std::string& movimento);
    // Segment R with its fine code and the fine's 15-digit value.
    std::string SegmentoR240(TREZoTitulo& t, const std::string& movimento, const std::string& multa);

private:
    // The CNAB 400 return being read gives the account in twelve digits.
    bool contaDoze_ = false;
};

class TREZoBancoUnicredSC : public TREZoBancoUnicredRS {
public:
    explicit TREZoBancoUnicredSC(TREZoBanco* banco);

    std::string GetDigitoCalculado() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
};

// Unicred ES (bank 136): its own digit input, printed number, CNAB 240
// headers (versions 085 and 044), CNAB 400 detail, CNAB 240 segment P, both
// return readers' details and all the code tables.
class TREZoBancoUnicredES : public TREZoBancoUnicredRS {
public:
    explicit TREZoBancoUnicredES(TREZoBanco* banco);

    std::string ComporCarteiraNossoNumero(TREZoTitulo& t) override;
    std::string GetCodigoProtesto(TREZoTitulo& t) override;
    int GetPosicaoNossoNumeroRetorno() override;
    std::string LerSeuNumeroRetorno(const std::string& linha) override;
    std::string LerCNPJCPFRetorno(const std::string& linha) override;
    std::string LerNumeroDocumentoRetorno(const std::string& linha) override;
    void LerMotivosRejeicaoRetorno(const std::string& linha, TREZoTitulo& t) override;
    void LerComplementoRetorno(const std::string& linha, TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

    // The text of a return reason code ("00", a number or a letter code); empty when it has none.
    static std::string DescricaoMotivoRetorno(const std::string& codigo);
    // The text of a settlement channel ("161 Internet Banking" ...); empty when unknown.
    static std::string DescricaoCanalLiquidacao(int codigo);

private:
    // "UNICRED" with the batch version 944, else the layout's name.
    std::string NomeCabecalho() const;
    // The fine's code and value (n digits) of a title with a fine.
    std::string ValorMultaES(TREZoTitulo& t, const std::string& codigo, int n);
    std::string TituloCaucionado(TREZoTitulo& t);
};

}  // namespace quarv::boleto
