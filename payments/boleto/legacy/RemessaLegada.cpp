/*
 * Fills the account's part of a legacy title, and tries a one-title remittance to learn whether
 * the legacy unit refuses the account's wallet. The trial uses fixed beneficiary and payer data,
 * but its bank, agency, account and wallet fields come through the same filling function that real
 * remittances share, so a refusal points at the account's own settings. The file goes to a private
 * temporary folder, and the answer is a text: the refusal, or empty when there is none.
 */
#include "payments/boleto/legacy/RemessaLegada.h"

#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/BancosCobranca.h"

namespace quarv::legado {

void PrepararContaLegada(TLegTitulo& t, const boleto::TContaCobranca& c, const std::string& NossoNumero) {
    // Bank codes are padded to three digits, so 1 becomes "001" and 104 stays "104".
    const std::string codigo = rtl::Format("%.3d", {c.Banco});
    t.Cedente.CodigoCedente = c.CodigoCedente;
    t.Cedente.DigitoCodigoCedente = c.CodigoCedenteDigito;
    t.Cedente.CalculaDigitoNossoNumero = c.Padrao != 1;
    t.Cedente.Convenio = c.Convenio;
    TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    cb.Banco.SetCodigo(codigo);
    cb.CodigoAgencia = c.Agencia;
    cb.DigitoAgencia = c.AgenciaDigito;
    cb.NumeroConta = c.Conta;
    cb.DigitoConta = c.ContaDigito;
    t.NossoNumero = boleto::NossoNumeroDoBanco(c.Banco, c.Convenio, NossoNumero);
    // The rewrite needs both conditions: wallet "8" at a bank other than 104 passes through
    // unchanged.
    t.Carteira = c.Banco == 104 && c.Carteira == "8" ? "01" : c.Carteira;
    // For bank 1 a standard outside 1 to 3 clears the variation. For other banks the field is not
    // touched, so whatever the title already held stays.
    if (c.Banco == 1) t.Variacao = c.Padrao == 1 ? "019" : c.Padrao == 2 ? "027" : c.Padrao == 3 ? "035" : "";
}

std::string RecusaDaRemessaLegada(const boleto::TContaCobranca& c, const std::string& NossoNumero) {
    // CNAB 240 is tried before 400 and the first refusal returns at once, so a refusal of 240
    // means 400 was not tried.
    for (const int cnab : {240, 400}) {
        const TFormatoCobranca* f = FormatoCobranca(c.Banco, cnab, c.Padrao, c.Carteira);
        if (!f || f->SoRetorno || EscritorDoPadrao(*f, c.Padrao) != TPacoteCobranca::Legado) continue;
        RegistrarUnidadesLeg();
        os::TPrivateTempFolder pasta("remessa-da-conta");
        TLegCobranca cob;
        cob.NomeArquivo = pasta.File("remessa.txt");
        // (a day the units take as any other: a weekday of a year to come)
        cob.DataArquivo = rtl::EncodeDate(2029, 12, 3);
        cob.NumeroArquivo = 1;
        cob.TipoMovimento = tmRemessa;
        cob.LayoutArquivo = cnab == 400 ? laCNAB400 : laCNAB240;
        TLegTitulo t;
        // An account with no number yet is tried with "1", so that an empty number is not itself
        // the cause of a refusal.
        PrepararContaLegada(t, c, NossoNumero.empty() ? std::string("1") : NossoNumero);
        t.Cedente.Nome = "BENEFICIARIO";
        t.Cedente.NumeroCPFCGC = "11222333000181";
        t.Cedente.TipoInscricao = tiPessoaJuridica;
        t.Cedente.Endereco.Rua = "RUA A, 1";
        t.Cedente.Endereco.Bairro = "CENTRO";
        t.Cedente.Endereco.Cidade = "PORTO ALEGRE";
        t.Cedente.Endereco.SetEstado("RS");
        t.Cedente.Endereco.SetCEP("90000100");
        t.Cedente.ContaBancaria.NomeCliente = "BENEFICIARIO";
        t.Sacado.TipoInscricao = tiPessoaFisica;
        t.Sacado.NumeroCPFCGC = "11144477735";
        t.Sacado.Nome = "PAGADOR";
        t.Sacado.Endereco.Rua = "RUA B";
        t.Sacado.Endereco.Numero = "2";
        t.Sacado.Endereco.Bairro = "CENTRO";
        t.Sacado.Endereco.SetCEP("90000100");
        t.Sacado.Endereco.Cidade = "PORTO ALEGRE";
        t.Sacado.Endereco.SetEstado("RS");
        t.NumeroDocumento = t.SeuNumero = "1";
        t.AceiteDocumento = adNao;
        t.EspecieDocumento = edDuplicataMercantil;
        t.DataProcessamento = t.DataDocumento = cob.DataArquivo;
        t.DataVencimento = t.DataProtesto = t.DataBaixa = rtl::EncodeDate(2030, 1, 2);
        t.ValorDocumento = rtl::Currency(1);
        t.TipoOcorrencia = toRemessaRegistrar;
        t.EmissaoBoleto = ebClienteEmite;
        cob.Titulos.Adicionar(t);
        try {
            // The specific 240 operation is used only when the unit offers it. Otherwise the
            // general one runs, with LayoutArquivo alone telling it the format.
            const std::string operacao = cob.LayoutArquivo == laCNAB240 && cob.UnidadeOferece("GerarRemessaCNAB240")
                                             ? "GerarRemessaCNAB240"
                                             : "GerarRemessa";
            // A false result carries no reason, hence the general message. An rtl::Exception gives
            // its own text below, and other exception types pass on to the caller.
            if (!cob.GerarRemessa(operacao))
                return rtl::Format("O banco não gera o arquivo de remessa CNAB %d.", {cnab});
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
    }
    return {};
}

}  // namespace quarv::legado
