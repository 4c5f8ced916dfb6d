// The bank return readers: a CNAB 240 or 400 file as the bank sent it, read by
// the boleto engine and by the older pack of bank units (which picks the bank
// from the file).
//
// The input: its first byte picks the engine's bank layout (1 + the low seven
// bits modulo the layouts) and, in its high bit, whether the beneficiary is
// taken from the file's header (LeCedenteRetorno). A first line
//   CEDENTE agência|dígito|conta|dígito|convênio|código|modalidade|transmissão|operação|CNPJ/CPF|pessoa
// gives the beneficiary the engine checks the header against (each bank
// compares other fields); without it a company with the CNPJ 11.222.333/0001-81
// and nothing else. The rest is the file, read by both.
#include <cstdio>
#include <string_view>
#include <vector>

#include "fuzz/Fuzz.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/rtl/Streams.h"

namespace {

constexpr std::string_view kCedente = "CEDENTE ";

// The beneficiary line's fields, or none when the input has no such line
// (`texto` is left with the file alone).
std::vector<std::string> Cedente(std::string_view& texto) {
    std::vector<std::string> campos;
    if (texto.substr(0, kCedente.size()) != kCedente) return campos;
    const size_t fim = texto.find('\n');
    std::string_view linha = texto.substr(kCedente.size(), fim == std::string_view::npos ? fim : fim - kCedente.size());
    texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
    for (size_t p; (p = linha.find('|')) != std::string_view::npos; linha.remove_prefix(p + 1))
        campos.emplace_back(linha.substr(0, p));
    campos.emplace_back(linha);
    campos.resize(11);
    return campos;
}

void Motor(uint8_t banco, const std::vector<std::string>& ced, std::string_view texto) {
    using namespace quarv::boleto;
    static const bool registrado = (quarv::boleto::RegistrarLayoutsBoleto(), true);
    (void)registrado;
    const auto tipo = static_cast<TREZoTipoCobranca>(1 + (banco & 0x7F) % (QuantidadeTiposCobranca - 1));
    quarv::fuzz::Recusa([&] {
        TREZoBoleto b;
        b.Banco.SetTipoCobranca(tipo);
        TREZoCedente& c = b.Cedente;
        c.Nome = "Comercio Avila Ltda";
        c.SetTipoInscricao(pJuridica);
        c.SetCNPJCPF("11.222.333/0001-81");
        if (!ced.empty()) {
            c.SetAgencia(ced[0]);
            c.AgenciaDigito = ced[1];
            c.SetConta(ced[2]);
            c.ContaDigito = ced[3];
            c.Convenio = ced[4];
            c.CodigoCedente = ced[5];
            c.Modalidade = ced[6];
            c.CodigoTransmissao = ced[7];
            c.Operacao = ced[8];
            c.SetTipoInscricao(ced[10] == "0" ? pFisica : pJuridica);
            c.SetCNPJCPF(ced[9]);
        }
        b.LeCedenteRetorno = (banco & 0x80) != 0;
        rtl::TMemoryStream m;
        m.WriteString(texto);
        b.LerRetorno(&m);
        const rtl::Currency zero;
        for (const auto& t : b.ListadeBoletos) {
            (void)t->GetNossoNumero();
            (void)t->DescricaoMotivoRejeicaoComando();
            // Amounts are digits: none is read negative.
            quarv::fuzz::Exigir(t->GetValorDocumento() >= zero && t->ValorPago >= zero && t->ValorRecebido >= zero &&
                                    t->ValorDesconto >= zero && t->ValorMoraJuros >= zero && t->ValorAbatimento >= zero,
                                "valores do retorno sem sinal");
            // A title the return settles has its amounts read, none taken
            // from blanks.
            quarv::fuzz::Exigir(!TipoOcorrenciaLiquidacao(t->OcorrenciaOriginal.Tipo) || t->ValorEmBranco.empty(),
                                "título liquidado com valor legível");
        }
    });
}

void Legado(std::string_view texto) {
    static const bool registradas = (quarv::legado::RegistrarUnidadesLeg(), true);
    (void)registradas;
    const std::string caminho = quarv::fuzz::GravarTemporario("cnab", ".ret", std::string(texto));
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
            quarv::fuzz::Exigir(!quarv::legado::OcorrenciaLiquidacao(t.TipoOcorrencia) || t.ValorEmBranco.empty(),
                                "título liquidado com valor legível (pacote antigo)");
        }
    });
    std::remove(caminho.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return 0;
    const std::string entrada = quarv::fuzz::Texto(dados + 1, tamanho - 1);
    std::string_view texto = entrada;
    const std::vector<std::string> cedente = Cedente(texto);
    Motor(dados[0], cedente, texto);
    Legado(texto);
    return 0;
}
