#pragma once
// The Bradesco layout (bank 237): the nosso-número digit (weights 2 to 7,
// remainder 1 gives "P"), the bar code's free field, the CNAB 400
// remittance (records 1, 2 and 7, with the NF-e key), the CNAB 240 segments
// P, Q and R, the code tables and the PIX record of CNAB 400 returns. The
// layouts of other banks on Bradesco's scheme derive from it.
#include "payments/boleto/REZoBoleto.h"

namespace quarv {
class TRegistroCNAB;
}

namespace quarv::boleto {

class TTabelaOcorrencias;

class TREZoBancoBradesco : public TREZoBancoClass {
public:
    explicit TREZoBancoBradesco(TREZoBanco* banco);

    // Bradesco's reason text of a kind and numeric code in the older words
    // for payer and guarantor ("sacado", "sacador/avalista"), as the
    // layouts built on its tables give them; null when not listed.
    static const char* TextoMotivoTermosAntigos(TREZoTipoOcorrencia tipo, int codigo);
    // The same without the DDA payer reason (76 of a confirmed entry): the
    // reasons of the layouts that follow Bradesco's tables.
    static const char* TextoMotivoSemDDA(TREZoTipoOcorrencia tipo, int codigo);
    // Bradesco's return codes, which the cooperative banks on its scheme share,
    // and the kind of one of its remittance codes.
    static const TTabelaOcorrencias& TabelaOcorrencias();
    static TREZoTipoOcorrencia TipoDaRemessa(int codigo);

    // The fine of a CNAB 400 detail as a percentage (a fixed amount over the
    // document amount; 0 for a document of 0.00).
    rtl::Currency PercentualMultaRemessa(TREZoTitulo& t);
    // The interest per day of delay of a CNAB 400 detail, by interest kind.
    rtl::Currency MoraDiaria(TREZoTitulo& t);

    std::string GetDigitoCalculado() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    void ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) override;
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
    std::string GetCodigoCedente() override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerPIXRetorno(TREZoTitulo& t, const std::string& linha) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;

protected:
    // The nosso-número and digit fields shared by records 2 and 7.
    std::string camposNossoNumero(TREZoTitulo& t);
    // The CNAB 400 detail record (type 1) of a title, upper-cased, with the
    // NF-e key appended when the title has one.
    virtual std::string RegistroTipo1(TREZoTitulo& t, int sequencia);
    // A message line as record type 2 carries it (upper case without accents).
    virtual std::string LinhaMensagem400(const std::string& linha);
    // The start of a CNAB 240 segment of the batch: bank, batch, record kind,
    // its number, its letter and the title's movement.
    TRegistroCNAB InicioSegmento240(const char* nome, int sequencia, TREZoTitulo& t);
    // Segment P of a title, numbered `sequencia` in the batch.
    std::string SegmentoP240(TREZoTitulo& t, int sequencia);
    // The fine of segment R: its code, date and percentage.
    void MultaSegmentoR240(TRegistroCNAB& g, TREZoTitulo& t);
    // The remittance code of a kind in the given file layout.
    std::string CodigoRemessa(TREZoTipoOcorrencia tipo, TREZoLayoutRemessa formato);
    // Bradesco's CNAB 400 text of a return code; null for a code without one.
    static const char* TextoRetorno400(int codigo);
    // Bradesco's reason text of a kind and numeric code; null when not listed.
    static const char* TextoMotivo(TREZoTipoOcorrencia tipo, int codigo);
};

}  // namespace quarv::boleto
