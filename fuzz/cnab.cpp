// The bank return readers: a CNAB 240 or 400 file as the bank sent it, read by
// the boleto engine (the first byte of the input picks the bank's layout) and
// by the older pack of bank units (which picks the bank from the file).
#include <cstdio>

#include "fuzz/Fuzz.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/rtl/Streams.h"

namespace {

void Motor(uint8_t banco, const std::string& texto) {
    using namespace quarv::boleto;
    static const bool registrado = (quarv::boleto::RegistrarLayoutsBoleto(), true);
    (void)registrado;
    const auto tipo = static_cast<TREZoTipoCobranca>(1 + banco % (QuantidadeTiposCobranca - 1));
    quarv::fuzz::Recusa([&] {
        TREZoBoleto b;
        b.Banco.SetTipoCobranca(tipo);
        b.Cedente.Nome = "Comercio Avila Ltda";
        b.Cedente.SetTipoInscricao(pJuridica);
        b.Cedente.SetCNPJCPF("11.222.333/0001-81");
        b.LeCedenteRetorno = (banco & 0x80) != 0;
        rtl::TMemoryStream m;
        m.WriteString(texto);
        b.LerRetorno(&m);
        for (const auto& t : b.ListadeBoletos) {
            (void)t->GetNossoNumero();
            (void)t->DescricaoMotivoRejeicaoComando();
            // Amounts are digits: none is read negative.
            const rtl::Currency zero;
            quarv::fuzz::Exigir(t->GetValorDocumento() >= zero && t->ValorPago >= zero && t->ValorRecebido >= zero &&
                                    t->ValorDesconto >= zero && t->ValorMoraJuros >= zero && t->ValorAbatimento >= zero,
                                "valores do retorno sem sinal");
        }
    });
}

void Legado(const std::string& texto) {
    static const bool registradas = (quarv::legado::RegistrarUnidadesLeg(), true);
    (void)registradas;
    const std::string caminho = quarv::fuzz::GravarTemporario("cnab", ".ret", texto);
    quarv::fuzz::Recusa([&] {
        quarv::legado::TLegCobranca c;
        c.NomeArquivo = caminho;
        c.LerRetorno();
        const rtl::Currency zero;
        for (int i = 0; i < c.Titulos.Count(); ++i) {
            const auto& t = c.Titulos.Items(i);
            quarv::fuzz::Exigir(t.ValorDocumento >= zero && t.ValorDesconto >= zero &&
                                    t.ValorMoraJuros >= zero && t.ValorAbatimento >= zero,
                                "valores do retorno sem sinal (pacote antigo)");
        }
    });
    std::remove(caminho.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return 0;
    const std::string texto = quarv::fuzz::Texto(dados + 1, tamanho - 1);
    Motor(dados[0], texto);
    Legado(texto);
    return 0;
}
