#pragma once
// The Inter layout (bank 077): CNAB 400 only. Carteira 112 takes the 11-digit
// nosso número the bank assigns; the others a 10-digit number with a
// modulo-10 digit. The remittance's own file name, the payer e-mail and
// guarantor record, the return reader and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoInter : public TREZoBancoClass {
public:
    explicit TREZoBancoInter(TREZoBanco* banco);

    // The last remittance number the header or the file name saw.
    int NumeroRemessaAtual = 0;

    std::string GetLocalPagamento() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    // Wallet 112: the bank numbers its titles.
    bool NumeraOsTitulos(const std::string& carteira) const override { return rtl::Trim(carteira) == "112"; }
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    bool TemCNAB240() const override { return false; }
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    std::string GetNomeArquivoRemessa() override;

    // The bank's code tables, which BS2's layout shares: the code of a kind,
    // the text of a code, a reason's text and the kind of a remittance code.
    static std::string CodigoDoTipoTabela(TREZoTipoOcorrencia tipo);
    static std::string TextoDoCodigoTabela(int codigo);
    static std::string MotivoTabela(TREZoTipoOcorrencia tipo, int motivo);
    static TREZoTipoOcorrencia TipoRemessaTabela(int codigo);

private:
    // The title's nosso número padded to its carteira's size.
    std::string nossoNumeroDoTitulo(TREZoTitulo& t);
    // While a return is read with LerNossoNumeroCompleto, every carteira
    // takes the 11 characters (number and check digit).
    bool lendoCompleto_ = false;
};

}  // namespace quarv::boleto
