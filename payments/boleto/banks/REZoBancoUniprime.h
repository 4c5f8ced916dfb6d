#pragma once
// The Uniprime layout (bank 099) on Bradesco's scheme: a modulo-11 digit
// over carteira and nosso número ("P" for remainder 1), the CNAB 400
// remittance with its message record, the CNAB 400 and CNAB 240 returns and
// the reason texts the Nordeste and Sisprime layouts share with a few rows
// of their own.
#include <string>

#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

// Whose wording of the reasons: Uniprime's own, or Nordeste's or
// Sisprime's, which differ in a few rows.
enum TTermosMotivo { tmUniprime, tmNordeste, tmSisprime };

// The text of a reason code under an occurrence kind; a code the bank's
// table does not give reads as its two digits and " - Outros Motivos".
std::string TextoMotivoUniprime(TREZoTipoOcorrencia tipo, int codigo, TTermosMotivo termos = tmUniprime);

class TREZoBancoUniprime : public TREZoBancoClass {
public:
    explicit TREZoBancoUniprime(TREZoBanco* banco);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

protected:
    // The nosso número (11 digits, zeros without one) and digit a remittance detail carries.
    void NossoNumeroRemessa(TREZoTitulo& t, std::string& nossoNumero, std::string& digito);
    // The species code of a detail.
    static std::string EspecieRemessa(const std::string& especie);
    // The payer's inscription type of a detail ("01", "02", "99").
    static std::string TipoSacadoRemessa(const TREZoTitulo& t);
    // Positions 21 to 37 of a detail: "0", carteira, agency, account and its digit.
    std::string ContaRemessa(TREZoTitulo& t);
    // How the CNAB 400 return names the company and which code it must carry.
    virtual std::string NomeEmpresaRetorno(const TLinhasRetorno& linhas);
    virtual const std::string& CodigoEmpresaEsperado();
    virtual TTermosMotivo Termos() const { return tmUniprime; }
};

}  // namespace quarv::boleto
