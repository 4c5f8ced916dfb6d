// A shop of each bank and format of the banks' list registers its account
// as the bank prints it, issues a boleto and hands it to its client: the
// printed boleto, the booklet, the boleto mailed and the one attached to
// the note's e-mail all carry the digitable line (read back by pdftotext)
// and the bar code (read back by zbarimg) that the bank's own rules give,
// worked out apart from the program. The PDFs stay under test-output as
// boleto-<bank>-<cnab>.pdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "business/boleto/Boleto.h"
#include "business/boleto/BoletoDados.h"
#include "business/boleto/JanelasTeste.h"
#include "business/boleto/Remessa.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/RetornoDeCadaBancoTeste.h"
#include "business/boleto/SaidaBoletoTeste.h"
#include "business/boleto/TratarRetorno.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/boleto/UnitSEBoleto.h"
#include "business/finance/ContaDigitadaTeste.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/filtroConta.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "payments/boleto/banks/BoletoImpressoTeste.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScriptedInteraction.h"
#include "registers/BancosCobranca.h"

using namespace quarv;
using quarv::teste::CodigosDoPdf;
using quarv::teste::Executar;
using quarv::teste::SemEspacos;
using quarv::teste::TextoDoPdf;
namespace imp = quarv::teste::impresso;
namespace ret = quarv::teste::retorno;

namespace {

// The PDF attached to a mail as it arrived.
std::string PdfAnexado(const std::string& dados) {
    const size_t nome = dados.find("filename=\"Boleto_");
    if (nome == std::string::npos) return {};
    const size_t inicio = dados.find("\r\n\r\n", nome);
    const size_t fim = dados.find("\r\n--", inicio);
    if (inicio == std::string::npos || fim == std::string::npos) return {};
    std::string base64;
    for (char c : dados.substr(inicio + 4, fim - inicio - 4))
        if (c != '\r' && c != '\n') base64 += c;
    return rtl::Base64Decode(base64);
}

// The stored number's digits as a field holds them: whole, or without the
// wallet (and year) printed before a "/" or a blank, each with or without
// the bank's last digit; "-" when the field holds none of them.
std::string FormaDoNumero(const std::string& gravado, const char* carteiraDaConta, const std::string& onde) {
    const std::string digitos = rtl::SomenteNumeros(gravado);
    const size_t barra = gravado.find_last_of("/ ");
    std::vector<std::string> formas = {digitos};
    if (barra != std::string::npos) formas.push_back(rtl::SomenteNumeros(gravado.substr(barra + 1)));
    const std::string carteira = imp::Esq(imp::Num(carteiraDaConta), 3);
    if (digitos.size() > 8 && digitos.compare(0, 3, carteira) == 0) formas.push_back(digitos.substr(3));
    for (size_t k = 0, n = formas.size(); k < n; ++k)
        if (formas[k].size() > 5) formas.push_back(formas[k].substr(0, formas[k].size() - 1));
    // (by value: a field of fewer digits drops leading zeros)
    for (size_t k = 0, n = formas.size(); k < n; ++k) {
        const size_t z = formas[k].find_first_not_of('0');
        if (z != std::string::npos && z > 0) formas.push_back(formas[k].substr(z));
    }
    for (const std::string& forma : formas)
        if (forma.size() >= 4 && onde.find(forma) != std::string::npos) return forma;
    return "-";
}

// The title's detail record of a CNAB file (in CNAB 240 its segment of the
// letter given), found by the shop's document number; empty when none.
std::string RegistroDoTitulo(const std::vector<std::string>& registros, int cnab, char segmento,
                             const char* numdoc) {
    std::string detalhe;
    for (size_t k = 1; k + 1 < registros.size(); ++k) {
        const std::string& reg = registros[k];
        const bool doSegmento = reg.size() > 13 && reg[7] == '3' && reg[13] == segmento;
        if ((cnab == 400 || doSegmento) && reg.find(numdoc) != std::string::npos) detalhe = reg;
    }
    return detalhe;
}

// The entry's shop of the round trip (whose bank writes its return) and of
// the print test; false, the test failed, for an entry without them.
bool LojasDaEntrada(const TFormatoCobranca& f, const ret::TBancoDaLoja*& loja, const imp::TLoja*& impressa) {
    const auto daLoja = ret::LojasDeCadaFormato().find(ret::ChaveDaLoja(f));
    impressa = imp::Loja(f.Banco, f.Carteira, f.Padrao);
    loja = daLoja == ret::LojasDeCadaFormato().end() ? nullptr : &daLoja->second;
    if (!loja || !impressa) ADD_FAILURE() << "nenhuma loja do banco " << f.Banco;
    return loja && impressa;
}

// The messages of an account's save, answered as the user's OK.
struct TMensagensDaConta : ui::TSempreOk {
    std::vector<std::string> textos;
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        textos.push_back(r.Text);
        return ui::mrOk;
    }
};

class ImpressaoDeCadaBanco : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        RegistrarRelogioLojaDaEmpresa();
        AcertarRelogioLoja(*bd);
        teste::ContaEmailDeTeste(*bd, smtp.Porta());
        RegistrarSaidaBoletos([this](const impboleto::TImpBoletoList& lista, int tipo, const std::string&, bool) {
            impboleto::TImpressaoBoleto m;
            for (int i = 0; i < lista.Count(); ++i) m.Boletos().Add(lista.Items(i));
            m.ExportarPDF(tipo, destino);
        });
    }
    void TearDown() override {
        RegistrarSaidaBoletos({});
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    // The shop as it starts with a bank: the company, a client with its
    // address and a receivable of a note, due in ten days.
    void NovaLoja() {
        for (const char* tabela : {"REMESSA_BOLETOS", "REMESSA", "BOLETOS_RECEBER", "BOLETOS_BANCARIOS", "RECEBIMENTOS",
                                   "MOVCONTAS", "RECEBER", "CARTEIRAS_BANCARIAS", "CONTA_GRUPO"})
            Executar(*bd, {std::string("delete from ") + tabela});
        Executar(*bd,
                 {"delete from CONTAS where CODIGO <> 99999",
                  "update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9001, 'PORTO ALEGRE', 'RS', "
                  "4314902) matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9001, "
                  "'RUA A', '10', 'CENTRO', '90.000-100', 9001) matching (ID)",
                  "update PESSOAS set ENDERECO = 9001, EMAIL = 'cliente@exemplo.com.br' where CODIGO = 501",
                  "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) values "
                  "(1, 'COMERCIO AVILA', 'COMERCIO AVILA LTDA', '11.222.333/0001-81', 9001) matching (EMPRESA)",
                  "update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SITUACAO) values (8801, 1, "
                  "'55', 0) matching (ID_NOTAFISCAL)"});
        const rtl::TDateTime hoje = std::floor(DiaLoja(bd));
        Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                                   "FORMAPAGTO, ID_NOTAFISCAL) values ('NF1', '%s', 0, 501, '%s', 150.75, 6, 8801)",
                                   {rtl::FormatDateTime("yyyy-mm-dd", hoje),
                                    rtl::FormatDateTime("yyyy-mm-dd", hoje + 10)})});
    }
    // The account and its wallet as the shop types them in the register.
    int RegistrarConta(const imp::TLoja& l) {
        Executar(*bd, {rtl::Format("update or insert into BANCOS (NUMBANCO, NOME) values ('%.3d', '%s') "
                                   "matching (NUMBANCO)",
                                   {l.banco, rtl::UpperCase(l.nome)})});
        EXPECT_TRUE(teste::RegistrarContaDigitada(
            *bd, {rtl::Format("%.3d", {l.banco}), std::string("CONTA ") + l.nome, l.agencia, l.agenciaDigito, l.numero,
                  l.numeroDigito, l.cedente, l.cedenteDigito, l.carteira, l.convenio, l.padrao, l.primeiro}));
        return std::stoi(Texto("select max(CODIGO) from CONTAS where CODIGO <> 99999"));
    }
    // One boleto of the shop's account, as the generation makes it; 0 when none.
    int Gerar(int conta, const imp::TLoja& l) {
        const std::vector<int> ids = GerarTodos(conta, l, 1);
        return ids.size() == 1 ? ids[0] : 0;
    }
    // The boletos of all the open titles (as many as given), as the
    // generation makes them; none where it fails.
    std::vector<int> GerarTodos(int conta, const imp::TLoja& l, int quantos) {
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirSelecao();
        EXPECT_EQ(dm->SelecionarTitulos({}), quantos);
        rtl::TStringList instrucoes;
        try {
            dm->GerarBoletos({conta, l.carteira, l.padrao, l.convenio}, l.primeiro, instrucoes,
                             "PAGÁVEL EM QUALQUER BANCO", 0, "DM");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
        return dm->BoletosGerados();
    }
    // The shop's account typed in the register of a new shop, whose
    // remittances go to the folder given (emptied): whether it was saved,
    // and the messages of its save.
    bool GravarContaNova(const imp::TLoja& l, const std::string& pasta, std::shared_ptr<TMensagensDaConta>& mensagens) {
        NovaLoja();
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        Parametros().SetDiretorioRemessa(pasta);
        Executar(*bd, {rtl::Format("update or insert into BANCOS (NUMBANCO, NOME) values ('%.3d', '%s') "
                                   "matching (NUMBANCO)",
                                   {l.banco, rtl::UpperCase(l.nome)})});
        mensagens = std::make_shared<TMensagensDaConta>();
        ui::Application().SetInteraction(mensagens);
        const bool gravada = teste::RegistrarContaDigitada(
            *bd, {rtl::Format("%.3d", {l.banco}), "CONTA MOVIMENTO", l.agencia, l.agenciaDigito, l.numero,
                  l.numeroDigito, l.cedente, l.cedenteDigito, l.carteira, l.convenio, l.padrao, l.primeiro});
        ui::Application().SetInteraction(dialogs);
        return gravada;
    }
    // The boleto as the generation stored it, of the shop's receivable.
    imp::TBoleto BoletoGravado(int id) {
        imp::TBoleto b;
        b.nossoNumero = Texto(rtl::Format("select NOSSO_NUMERO from BOLETOS_BANCARIOS where ID = %d", {id}));
        auto dia = [&](const char* coluna) {
            return std::stod(Texto(rtl::Format("select datediff(day from date '1899-12-30' to %s) from "
                                               "BOLETOS_BANCARIOS where ID = %d",
                                               {std::string(coluna), id})));
        };
        b.vencimento = dia("DATA_VENCIMENTO");
        b.processamento = dia("DATA_PROCESSAMENTO");
        b.documento = dia("DATA_DOCUMENTO");
        b.centavos = 15075;
        b.cnpj = "11222333000181";
        return b;
    }
    net::teste::TServidorSmtpTeste smtp;
    std::string destino;
};

// Every bank and format of the banks' list: the boleto printed, the
// booklet, the boleto mailed and the one attached to the note carry the bar
// code and the digitable line the bank's rules give for its account, its
// number, due date and amount; a wallet whose bank numbers the titles
// hands out none before the bank gave its number.
TEST_F(ImpressaoDeCadaBanco, CadaBancoEFormatoDaListaImprimeEEnviaOBoletoQueOBancoLe) {
    for (const char* ferramenta : {"pdftotext", "pdftoppm", "zbarimg"})
        ASSERT_EQ(std::system((std::string("command -v ") + ferramenta + " > /dev/null").c_str()), 0)
            << ferramenta << " (scripts/deps.txt: poppler-utils, zbar-tools)";
    const std::string pasta = rtl::teste::PastaAmostras("boleto/impressao-de-cada-banco");
    int entradas = 0, impressos = 0, aguardando = 0;
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        ++entradas;
        // A variant (a wallet on another bank's scheme) is the shop of its
        // wallet or standard.
        const std::string nome = rtl::Format("boleto-%.3d-%d", {f.Banco, f.Cnab}) +
                                 (f.Carteira ? std::string("-c") + f.Carteira : "") +
                                 (f.Padrao >= 0 ? "-p" + std::to_string(f.Padrao) : "");
        SCOPED_TRACE(nome);
        const imp::TLoja* l = imp::Loja(f.Banco, f.Carteira, f.Padrao);
        if (!l) {
            ADD_FAILURE() << "nenhuma loja do banco " << f.Banco;
            continue;
        }
        NovaLoja();
        const int conta = RegistrarConta(*l);
        const int id = Gerar(conta, *l);
        if (id == 0) continue;
        const imp::TBoleto b = BoletoGravado(id);
        // A wallet whose bank numbers the titles: neither printed nor
        // attached to the note's mail before the bank gave the number.
        if (boleto::BancoNumeraOsTitulos({l->banco, l->agencia, l->agenciaDigito, l->numero, l->numeroDigito, "",
                                          l->cedente, l->cedenteDigito, l->carteira, l->convenio, l->padrao})) {
            TImpressaoBoletos p;
            p.Formulario = fbBoleto;
            p.Conta = conta;
            try {
                ImprimirBoletos(p, bd);
                ADD_FAILURE() << "printed before the bank numbered it";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("O boleto NF1 aguarda o nosso número que o banco lhe dá"),
                          std::string::npos)
                    << e.what();
            }
            TAnexosEmail anexos;
            AnexarBoletosDaNota(bd, 8801, anexos);
            EXPECT_TRUE(anexos.Arquivos().empty());
            ++aguardando;
            continue;
        }
        const std::string codigo = imp::CodigoDaLoja(*l, b), linha = SemEspacos(imp::LinhaDigitavel(codigo));
        auto conferir = [&](const std::string& pdf, bool codigoDeBarras, const char* qual) {
            SCOPED_TRACE(qual);
            ASSERT_TRUE(rtl::FileExists(pdf));
            const std::string texto = TextoDoPdf(pdf);
            EXPECT_NE(texto.find(linha), std::string::npos) << linha << " in " << texto;
            if (codigoDeBarras) {
                const std::string lidos = CodigosDoPdf(pdf);
                EXPECT_NE(lidos.find("I2/5:" + codigo), std::string::npos) << codigo << " in " << lidos;
            }
        };
        // The printout and the booklet.
        for (const int formulario : {fbBoleto, fbCarne}) {
            destino = pasta + "/" + nome + (formulario == fbCarne ? "-carne" : "") + ".pdf";
            rtl::DeleteFile(destino);
            TImpressaoBoletos p;
            p.Formulario = formulario;
            p.Conta = conta;
            try {
                EXPECT_EQ(ImprimirBoletos(p, bd), 1);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            conferir(destino, formulario == fbBoleto, formulario == fbCarne ? "carnê" : "boleto");
            // (the digitable line on one row, as the payer types it)
            bool umaLinha = false;
            for (const std::string& l :
                 rtl::SplitString(quarv::teste::Saida("pdftotext -layout '" + destino + "' - 2>/dev/null"), "\n"))
                if (SemEspacos(l).find(linha) != std::string::npos) umaLinha = true;
            EXPECT_TRUE(umaLinha) << "the digitable line on one row of the " << (formulario == fbCarne ? "carnê" : "boleto");
        }
        // The mail to the client.
        {
            auto dm = teste::NovoModulo<TDMBoleto>(*bd);
            dm->AbrirBoletos({id});
            dialogs->ExpectMessage("cliente@exemplo.com.br", ui::mrYes).ExpectInput("Senha do SMTP", std::string("x"));
            const size_t antes = smtp.Recebidos().size();
            try {
                EXPECT_TRUE(dm->EnviarPorEmail("cliente@exemplo.com.br"));
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            const auto recebidos = smtp.Recebidos();
            if (recebidos.size() == antes + 1) {
                const std::string pdf = pasta + "/" + nome + "-email.pdf";
                rtl::WriteFileBytes(pdf, PdfAnexado(recebidos.back().Dados));
                conferir(pdf, true, "e-mail");
            } else {
                ADD_FAILURE() << "no mail sent";
            }
        }
        // The note's e-mail with its boleto.
        {
            TAnexosEmail anexos;
            try {
                AnexarBoletosDaNota(bd, 8801, anexos);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(anexos.Arquivos().size(), 1u);
            if (anexos.Arquivos().size() == 1) {
                const std::string pdf = pasta + "/" + nome + "-nfe.pdf";
                rtl::CopyFile(anexos.Arquivos()[0], pdf);
                conferir(pdf, false, "anexo da nota");
            }
        }
        ++impressos;
    }
    EXPECT_EQ(impressos + aguardando, entradas) << "every entry of the list printed, or waiting for the bank's number";
    std::printf("%d entradas da lista impressas\n", impressos);
}

// The boleto's number, title by title, for every entry of the banks' list:
// what the client's boleto prints (pdftotext) is the number its bar code
// carries (zbarimg, against the bank's free field worked out apart), the
// one its remittance registers and the one its bank's return settles (a
// return written from the bank's layout, sharing nothing with the reader,
// for the shop of the round trip); titles of the year before the
// generation's (the year some banks put in the number), due on the last day
// of the old due factor and the first of the new one, of the highest amount
// and of 7 cents, from a wallet whose first number is not 1, each settled
// once at what was paid. The table stays under test-output as
// numero-de-cada-banco.txt.
TEST_F(ImpressaoDeCadaBanco, CadaBancoDaListaImprimeCodificaERemeteOMesmoNossoNumero) {
    for (const char* ferramenta : {"pdftotext", "zbarimg"})
        ASSERT_EQ(std::system((std::string("command -v ") + ferramenta + " > /dev/null").c_str()), 0)
            << ferramenta << " (scripts/deps.txt: poppler-utils, zbar-tools)";
    // The generation's day: 6 January 2025, the titles emitted in November.
    teste::TRelogioLojaMovido relogio(*bd, rtl::EncodeDate(2025, 1, 6) + 10.0 / 24);
    const std::string pasta = rtl::teste::PastaAmostras("boleto/numero-de-cada-banco");
    std::string tabela = "banco;cnab;carteira;titulo;gravado;impresso;codigo de barras;remessa;retorno\n";
    struct TTitulo {
        const char* numdoc;
        int dia;
        long long centavos;
    };
    const TTitulo titulos[] = {{"NF1", 21, 999999999}, {"NF2", 22, 7}};
    std::string semNumero;
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        const std::string nome = rtl::Format("%.3d-%d", {f.Banco, f.Cnab}) +
                                 (f.Carteira ? std::string("-c") + f.Carteira : "") +
                                 (f.Padrao >= 0 ? "-p" + std::to_string(f.Padrao) : "");
        SCOPED_TRACE(nome);
        // The shop of the round trip, whose bank writes its return.
        const ret::TBancoDaLoja* daLoja = nullptr;
        const imp::TLoja* impressa = nullptr;
        if (!LojasDaEntrada(f, daLoja, impressa)) continue;
        const ret::TBancoDaLoja& loja = *daLoja;
        const imp::TLoja l{f.Banco,         impressa->nome,  loja.agencia,        loja.agenciaDigito,
                           loja.numero,     loja.numeroDigito, loja.cedente,      loja.cedenteDigito,
                           loja.carteira,   loja.convenio,   loja.padrao,         4711,
                           impressa->bancoComDigito};
        NovaLoja();
        Executar(*bd, {"delete from RECEBER"});
        for (const TTitulo& t : titulos)
            Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                                       "FORMAPAGTO, ID_NOTAFISCAL) values ('%s', '2024-11-28', 0, 501, '2025-02-%d', "
                                       "%s.%.2d, 6, 8801)",
                                       {std::string(t.numdoc), t.dia, std::to_string(t.centavos / 100),
                                        static_cast<int>(t.centavos % 100)})});
        const std::string remessas = pasta + "/" + nome + "/";
        rtl::DeleteTree(remessas);
        rtl::ForceDirectories(remessas);
        Parametros().SetDiretorioRemessa(remessas);
        const int conta = RegistrarConta(l);
        const std::vector<int> ids = GerarTodos(conta, l, 2);
        if (ids.size() != 2) continue;
        // The remittance of both.
        std::vector<std::string> registros;
        {
            auto r = teste::NovoModulo<TDMRemessa>(*bd);
            r->NovaRemessa(conta, l.carteira);
            r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(f.Cnab == 240 ? 1 : 2);
            EXPECT_EQ(r->AdicionarBoletos({}), 2);
            dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
            try {
                EXPECT_TRUE(r->Gravar());
                rtl::TFindOptions o;
                o.FullPaths = true;
                const auto arquivos = rtl::FindFiles(remessas, "*", o);
                if (arquivos.size() == 1) registros = teste::Registros(rtl::ReadFileBytes(arquivos[0]));
                else ADD_FAILURE() << "no remittance written";
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
        // (CrediSIS's CNAB 400 detail has room for the agreement and five
        // digits of the number alone: the number in that frame)
        auto noQuadro = [&](const std::string& registro, const std::string& sequencia) {
            const std::string quadro = imp::Esq(loja.convenio, 6) + imp::Esq(sequencia, 5);
            return f.Banco == 97 && f.Cnab == 400 && registro.find(quadro) != std::string::npos ? quadro
                                                                                                  : std::string("-");
        };
        std::vector<std::string> linhas(2), gravados(2), sequencias(2);
        for (size_t i = 0; i < 2; ++i)
            sequencias[i] = Texto(rtl::Format("select NOSSO_NUMERO from BOLETOS_BANCARIOS where ID = %d", {ids[i]}));
        // The bank's return, two days after the generation: each title paid
        // in full the day before, under the number the bank registered (its
        // own, where it numbers the titles).
        const std::string retorno = remessas + loja.nome + ".ret";
        auto liquidar = [&] {
            teste::TRelogioLojaMovido depois(*bd, rtl::EncodeDate(2025, 1, 8) + 10.0 / 24);
            ret::TDiaDoBancoMovido diaDoBanco(rtl::EncodeDate(2025, 1, 8));
            std::vector<ret::TTituloBanco> pagos;
            for (size_t i = 0; i < 2; ++i) {
                ret::TTituloBanco t;
                t.documento = titulos[i].numdoc;
                t.nosso = loja.numeroDoBanco ? std::to_string(31001 + i) : sequencias[i];
                t.valor = t.pago = titulos[i].centavos;
                t.tarifa = std::min(190LL, t.pago);
                t.emissao = rtl::EncodeDate(2024, 11, 28);
                pagos.push_back(t);
            }
            ret::TBeneficiarioBanco ben = loja.beneficiario;
            ben.cnpj = "11222333000181";
            ben.nome = "COMERCIO AVILA LTDA";
            rtl::WriteFileBytes(retorno, loja.retorno(ben, pagos));
            try {
                TDMTratarRetorno dm(bd);
                dm.LerArquivoRetorno(retorno);
                const int achada = dm.LocalizarConta();
                EXPECT_EQ(achada, conta) << "the account found from the file";
                dm.Processar(achada != 0 ? achada : conta);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        };
        // A wallet whose bank numbers the titles (as its layout says): no
        // boleto handed out before the return gives the bank's number.
        const bool doBanco = boleto::BancoNumeraOsTitulos(
            {f.Banco, loja.agencia, loja.agenciaDigito, loja.numero, loja.numeroDigito, "", loja.cedente,
             loja.cedenteDigito, loja.carteira, loja.convenio, loja.padrao});
        EXPECT_EQ(doBanco, loja.numeroDoBanco) << "the bank numbers the wallet's titles";
        if (doBanco) {
            for (size_t i = 0; i < 2; ++i) {
                TImpressaoBoletos p;
                p.Formulario = fbBoleto;
                p.Conta = conta;
                p.NossoNumeroDe = p.NossoNumeroAte = std::stoll(sequencias[i]);
                destino = pasta + "/" + nome + "-aguardando.pdf";
                try {
                    ImprimirBoletos(p, bd);
                    ADD_FAILURE() << titulos[i].numdoc << " printed before the bank numbered it";
                } catch (const std::exception& e) {
                    EXPECT_EQ(std::string(e.what()),
                              std::string("O boleto ") + titulos[i].numdoc +
                                  " aguarda o nosso número que o banco lhe dá: imprima-o e envie-o ao pagador depois "
                                  "que o retorno do banco confirmar a sua entrada.");
                }
                EXPECT_FALSE(rtl::FileExists(destino));
            }
            liquidar();
            for (size_t i = 0; i < 2; ++i)
                sequencias[i] = Texto(rtl::Format("select NOSSO_NUMERO from BOLETOS_BANCARIOS where ID = %d", {ids[i]}));
        }
        for (size_t i = 0; i < 2; ++i) {
            const TTitulo& titulo = titulos[i];
            SCOPED_TRACE(titulo.numdoc);
            std::string gravado = Texto(rtl::Format(
                "select coalesce(NOSSO_NUMERO_BANCO, '') from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = '%s'",
                {std::string(titulo.numdoc)}));
            const std::string digitos = rtl::SomenteNumeros(gravado);
            EXPECT_FALSE(digitos.empty()) << "the number stored at the generation";
            const std::string& sequencia = sequencias[i];
            // The title's printout.
            destino = pasta + "/" + nome + "-" + titulo.numdoc + ".pdf";
            rtl::DeleteFile(destino);
            std::string texto, lidos;
            {
                TImpressaoBoletos p;
                p.Formulario = fbBoleto;
                p.Conta = conta;
                p.NossoNumeroDe = p.NossoNumeroAte = std::stoll(sequencia);
                try {
                    EXPECT_EQ(ImprimirBoletos(p, bd), 1);
                    texto = SemEspacos(TextoDoPdf(destino));
                    lidos = CodigosDoPdf(destino);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            }
            // Printed as stored.
            const bool impresso = !gravado.empty() && texto.find(SemEspacos(gravado)) != std::string::npos;
            EXPECT_TRUE(impresso) << gravado << " in " << texto;
            // The bar code the bank reads, and the number in its free field
            // (the bank's digit may stay out of it).
            imp::TBoleto b;
            b.nossoNumero = sequencia;
            b.vencimento = rtl::EncodeDate(2025, 2, titulo.dia);
            b.processamento = rtl::EncodeDate(2025, 1, 6);
            b.documento = rtl::EncodeDate(2024, 11, 28);
            b.centavos = titulo.centavos;
            b.cnpj = "11222333000181";
            std::string codigo = imp::CodigoDaLoja(l, b);
            // (Caixa's SICOB is not worked out apart: the print test holds
            // its bank's other standard; the number must then be found in
            // the bar code as read)
            const bool aParte = !(f.Banco == 104 && loja.padrao != impressa->padrao);
            if (!aParte) {
                const size_t lido = lidos.find("I2/5:");
                codigo = lido == std::string::npos ? std::string("-") : lidos.substr(lido + 5, 44);
            }
            const bool codigoLido = lidos.find("I2/5:" + codigo) != std::string::npos;
            EXPECT_TRUE(codigoLido) << codigo << " in " << lidos;
            auto contem = [&](const std::string& onde) { return FormaDoNumero(gravado, l.carteira, onde); };
            // (a layout may split the number over its free field: the bar
            // code worked out apart holds it then)
            const std::string noCodigo = !codigoLido                         ? std::string("-")
                                         : contem(codigo.substr(19)) != "-" ? contem(codigo.substr(19))
                                         : aParte                           ? codigo.substr(19)
                                                                            : std::string("-");
            if (noCodigo == "-") semNumero += " " + nome + "/" + titulo.numdoc + "(código de barras)";
            // The title's detail record of the remittance (its segment P in
            // CNAB 240), found by the shop's document number.
            const std::string detalhe = RegistroDoTitulo(registros, f.Cnab, 'P', titulo.numdoc);
            EXPECT_FALSE(detalhe.empty()) << "the title's record in the remittance";
            std::string remetido = contem(detalhe);
            if (remetido == "-") remetido = noQuadro(detalhe, sequencia);
            // (where the bank numbers the titles the remittance sends none)
            if (remetido == "-" && !doBanco) semNumero += " " + nome + "/" + titulo.numdoc;
            linhas[i] = rtl::Format("%.3d;%d;%s;%s;%s;%s;%s;%s",
                                    {f.Banco, f.Cnab, std::string(l.carteira), std::string(titulo.numdoc), gravado,
                                     impresso ? gravado : std::string("-"), noCodigo, remetido});
            gravados[i] = gravado;
        }
        if (!doBanco) liquidar();
        const auto registrosRetorno = teste::Registros(rtl::ReadFileBytes(retorno));
        for (size_t i = 0; i < 2; ++i) {
            const TTitulo& titulo = titulos[i];
            SCOPED_TRACE(titulo.numdoc);
            // Settled once, at what was paid.
            EXPECT_EQ(Texto(rtl::Format("select R.SITUACAO || ':' || count(RC.NUMDOC) || ':' || coalesce(sum(RC.VALORREC), 0) "
                                        "from RECEBER R left join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC where "
                                        "R.NUMDOC = '%s' group by R.SITUACAO",
                                        {std::string(titulo.numdoc)})),
                      rtl::Format("1:1:%s.%.2d00", {std::to_string(titulo.centavos / 100),
                                                    static_cast<int>(titulo.centavos % 100)}));
            // The title's record of the return (its segment T in CNAB 240),
            // found by the shop's document number it echoes.
            const std::string detalhe = RegistroDoTitulo(registrosRetorno, f.Cnab, 'T', titulo.numdoc);
            EXPECT_FALSE(detalhe.empty()) << "the title's record in the return";
            std::string devolvido = FormaDoNumero(gravados[i], l.carteira, detalhe);
            if (devolvido == "-") devolvido = noQuadro(detalhe, sequencias[i]);
            if (devolvido == "-") semNumero += " " + nome + "/" + titulo.numdoc + "(retorno)";
            tabela += linhas[i] + ";" + devolvido + "\n";
        }
    }
    rtl::WriteFileBytes(pasta + "/numero-de-cada-banco.txt", tabela);
    // One boleto, one number: every remittance and return carries the
    // number the boleto prints (but where the bank numbers the titles).
    EXPECT_EQ(semNumero, "") << "código de barras, remessa ou retorno sem o número impresso";
}

// A payer living on a street longer than the address field: every bank's
// remittance of the list keeps the house number after the street cut to
// the field, where the cut took the number with it.
TEST_F(ImpressaoDeCadaBanco, CadaRemessaDaListaGuardaONumeroDoPagador) {
    const std::string rua = "AVENIDA DOS BANDEIRANTES PAULISTAS DE SAO VICENTE";
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        SCOPED_TRACE(rtl::Format("%.3d CNAB%d", {f.Banco, f.Cnab}) +
                     (f.Carteira ? std::string(" carteira ") + f.Carteira : "") +
                     (f.Padrao >= 0 ? " padrão " + std::to_string(f.Padrao) : ""));
        const imp::TLoja* l = imp::Loja(f.Banco, f.Carteira, f.Padrao);
        if (!l) {
            ADD_FAILURE() << "nenhuma loja do banco " << f.Banco;
            continue;
        }
        NovaLoja();
        Executar(*bd, {"update ENDERECOS set LOGRADOURO = '" + rua + "', NUMERO = '9876', COMPLEMENTO = 'AP 12' "
                       "where ID = 9001"});
        const std::string pasta = db::test::TempFolder() + "/remessa-de-cada-banco/";
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        Parametros().SetDiretorioRemessa(pasta);
        const int conta = RegistrarConta(*l);
        if (Gerar(conta, *l) == 0) continue;
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(conta, l->carteira);
        r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(f.Cnab == 240 ? 1 : 2);
        EXPECT_EQ(r->AdicionarBoletos({}), 1);
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        try {
            EXPECT_TRUE(r->Gravar());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        rtl::TFindOptions o;
        o.FullPaths = true;
        const auto arquivos = rtl::FindFiles(pasta, "*", o);
        if (arquivos.size() != 1) {
            ADD_FAILURE() << "no remittance written";
            continue;
        }
        rtl::teste::GuardarAmostraArquivo("boleto/remessa",
                                          rtl::Format("endereco-longo-%.3d-%d", {f.Banco, f.Cnab}) +
                                              (f.Carteira ? std::string("-c") + f.Carteira : "") +
                                              (f.Padrao >= 0 ? "-p" + std::to_string(f.Padrao) : "") + ".rem",
                                          arquivos[0]);
        bool achou = false;
        for (const std::string& linha : teste::Registros(rtl::ReadFileBytes(arquivos[0])))
            // (the street's first words: BRB's field of 35 characters keeps
            // 23 of the street before ", 9876 AP 12")
            if (linha.find("AVENIDA DOS BAND") != std::string::npos) {
                achou = true;
                EXPECT_NE(linha.find("9876"), std::string::npos) << linha;
            }
        EXPECT_TRUE(achou) << "the payer's street in the file";
    }
}

// A Caixa SICOB boleto whose stored number is not the one the legacy unit
// registers (as a boleto composed by the SIGCB rule was): its remittance is
// refused naming the boleto and the bank, no file written.
TEST_F(ImpressaoDeCadaBanco, UmaRemessaDaCaixaSICOBNaoRegistraOutroNumeroQueODoBoleto) {
    const imp::TLoja caixa{104, "caixa-sicob", "0123", "4", "4321", "7", "12345", "", "8", "", 0, 4711, "104-0"};
    NovaLoja();
    const std::string pasta = db::test::TempFolder() + "/remessa-sicob/";
    rtl::DeleteTree(pasta);
    rtl::ForceDirectories(pasta);
    Parametros().SetDiretorioRemessa(pasta);
    const int conta = RegistrarConta(caixa);
    const int id = Gerar(conta, caixa);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Texto(rtl::Format("select NOSSO_NUMERO_BANCO from BOLETOS_BANCARIOS where ID = %d", {id})),
              "0000004711.2");
    Executar(*bd, {rtl::Format("update BOLETOS_BANCARIOS set NOSSO_NUMERO_BANCO = '24000000000004711-6' where ID = %d",
                               {id})});
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    r->NovaRemessa(conta, caixa.carteira);
    r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(2);
    EXPECT_EQ(r->AdicionarBoletos({}), 1);
    dialogs->ExpectMessage(rtl::Format("O nosso número 0000004711.2 da remessa não é o 24000000000004711-6 do boleto "
                                       "impresso (boleto %d, banco 104 - Caixa)",
                                       {id}),
                           ui::mrOk, ui::mtError);
    EXPECT_FALSE(r->Gravar());
    EXPECT_TRUE(rtl::FindFiles(pasta, "*", {}).empty());
}

// Inter's wallet 112, whose bank numbers the titles: before the bank's
// number no boleto is mailed, and a print of the account's boletos prints
// those numbered and names the others; the return that gives the number
// stores it as the boleto then prints it and tells the shop which boleto to
// print and send again; the boleto mailed then is marked as mailed.
TEST_F(ImpressaoDeCadaBanco, InterCarteira112SoSaiComONumeroQueOBancoDeu) {
    teste::TRelogioLojaMovido relogio(*bd, rtl::EncodeDate(2025, 1, 6) + 10.0 / 24);
    const ret::TBancoDaLoja& loja = ret::LojasDeCadaFormato().at("77/400");
    const imp::TLoja l{77,           "inter",     loja.agencia,  loja.agenciaDigito, loja.numero,
                       loja.numeroDigito, loja.cedente, loja.cedenteDigito, loja.carteira, loja.convenio,
                       loja.padrao,  4711,        "077-9"};
    NovaLoja();
    Executar(*bd, {"delete from RECEBER"});
    for (const char* numdoc : {"NF1", "NF2"})
        Executar(*bd, {std::string("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                                   "FORMAPAGTO, ID_NOTAFISCAL) values ('") +
                       numdoc + "', '2025-01-06', 0, 501, '2025-02-21', 100.00, 6, 8801)"});
    const int conta = RegistrarConta(l);
    const std::vector<int> ids = GerarTodos(conta, l, 2);
    ASSERT_EQ(ids.size(), 2u);
    auto mandar = [&](int id) {
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirBoletos({id});
        return dm->EnviarPorEmail("cliente@exemplo.com.br");
    };
    auto enviado = [&](int id) {
        return Texto(rtl::Format("select coalesce(EMAIL_ENVIADO, '-') from BOLETOS_BANCARIOS where ID = %d", {id}));
    };
    // Not mailed before the bank numbers it.
    const size_t antes = smtp.Recebidos().size();
    try {
        mandar(ids[0]);
        ADD_FAILURE() << "mailed before the bank numbered it";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("O boleto NF1 aguarda o nosso número que o banco lhe dá"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(smtp.Recebidos().size(), antes);
    EXPECT_EQ(enviado(ids[0]), "-");
    // The bank's return: NF1 paid under the bank's number.
    teste::InstalarJanelasBoleto(dialogs);
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    std::vector<std::string> avisos;
    {
        teste::TRelogioLojaMovido depois(*bd, rtl::EncodeDate(2025, 1, 8) + 10.0 / 24);
        ret::TDiaDoBancoMovido diaDoBanco(rtl::EncodeDate(2025, 1, 8));
        // (the bank's confirmation of NF1's entry: a boleto still to be paid)
        ret::TTituloBanco t;
        t.documento = "NF1";
        t.nosso = "31001";
        t.valor = 10000;
        t.ocorrencia = "02";
        ret::TBeneficiarioBanco ben = loja.beneficiario;
        ben.cnpj = "11222333000181";
        ben.nome = "COMERCIO AVILA LTDA";
        const std::string retorno = db::test::TempFolder() + "/inter-112.ret";
        rtl::WriteFileBytes(retorno, loja.retorno(ben, {t}));
        // Read in the return window from the menu, as the shop does: the
        // window's warning after processing names the boleto to reprint.
        dialogs->ExpectModal("FormTratarRetorno", [&](ui::TCustomForm& f) {
            auto& form = dynamic_cast<TFormTratarRetorno&>(f);
            form.edArquivoRetorno->SetText(retorno);
            form.btnAbrir->Click();
            EXPECT_EQ(form.frameFiltroConta->CodigoConta, conta);
            dialogs->ExpectMessage("Boleto NF1: o banco deu o nosso número", ui::mrOk, ui::mtWarning);
            form.btnOK->Click();
            form.btnFechar->Click();
        });
        menu->Item("ratarRetorno1")->Click();
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        for (const ui::TDialogRecord& m : dialogs->Shown())
            if (m.Text.find("Boleto NF1:") != std::string::npos) avisos.push_back(m.Text);
    }
    const std::string gravado = Texto(rtl::Format(
        "select NOSSO_NUMERO || ' ' || coalesce(NOSSO_NUMERO_BANCO, '-') from BOLETOS_BANCARIOS where ID = %d",
        {ids[0]}));
    const std::string numero = gravado.substr(gravado.find(' ') + 1);
    EXPECT_EQ(gravado.substr(0, gravado.find(' ')), "31001");
    EXPECT_TRUE(rtl::SomenteNumeros(numero).ends_with("31001"))
        << "the bank's number stored as the boleto prints it: " << gravado;
    // The shop told which boleto to print and send again, naming it.
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_NE(avisos[0].find("Boleto NF1: o banco deu o nosso número " + numero), std::string::npos) << avisos[0];
    EXPECT_NE(avisos[0].find("envie-o novamente ao pagador"), std::string::npos) << avisos[0];
    // The account's boletos printed: NF1 under the stored number, NF2 named
    // as waiting.
    destino = rtl::teste::PastaAmostras("boleto/inter-112") + "/boletos.pdf";
    rtl::DeleteFile(destino);
    {
        TImpressaoBoletos p;
        p.Formulario = fbBoleto;
        p.Conta = conta;
        dialogs->ExpectMessage("O boleto NF2 aguarda o nosso número que o banco lhe dá", ui::mrOk, ui::mtWarning);
        EXPECT_EQ(ImprimirBoletos(p, bd), 1);
        EXPECT_NE(SemEspacos(TextoDoPdf(destino)).find(SemEspacos(numero)), std::string::npos);
    }
    // NF1 mailed now, and marked; NF2 still not.
    dialogs->ExpectMessage("cliente@exemplo.com.br", ui::mrYes).ExpectInput("Senha do SMTP", std::string("x"));
    EXPECT_TRUE(mandar(ids[0]));
    EXPECT_EQ(smtp.Recebidos().size(), antes + 1);
    EXPECT_NE(enviado(ids[0]), "-");
    EXPECT_EQ(enviado(ids[1]), "-");
    // The boleto window shows the mark beside the number, and none on NF2.
    menu->Item("Boletos1")->Click();
    auto* form = ui::Screen().FindForm<TFormBoleto>();
    ASSERT_NE(form, nullptr);
    form->DMBoleto()->SetBancoDados(bd);
    form->DMBoleto()->AbrirBoletos({ids[0]});
    EXPECT_NE(form->edEmailEnviado->Text(), "");
    EXPECT_EQ(form->edEmailEnviado->Text(),
              form->DMBoleto()->TabelaPrincipal.FieldByName("EMAIL_ENVIADO")->DisplayText());
    teste::FotografarJanelaBoleto(*form, "FormBoleto-inter-112");
    form->DMBoleto()->AbrirBoletos({ids[1]});
    EXPECT_EQ(form->edEmailEnviado->Text(), "");
    form->Close();
    LimparRegistrosMenu();
}


// Every entry of the banks' list whose remittance the engine writes, its
// shop's account typed without one of what an account may leave blank (the
// agency digit, the account digit, the beneficiary code and its digit, the
// wallet's agreement): the account's save refuses it naming the bank, or
// the account saved has its boleto generated and its remittance written,
// never refused by the bank's layout after the boletos exist. A C6 account
// typed as the bank prints it, without an agency digit, is saved.
TEST_F(ImpressaoDeCadaBanco, CadaContaQueOCadastroAceitaTemASuaRemessaGerada) {
    const std::string pasta = db::test::TempFolder() + "/remessa-de-cada-conta/";
    int recusadas = 0, geradas = 0;
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        const ret::TBancoDaLoja* daLoja = nullptr;
        const imp::TLoja* impressa = nullptr;
        if (!LojasDaEntrada(f, daLoja, impressa)) continue;
        const ret::TBancoDaLoja& loja = *daLoja;
        if (EscritorDoPadrao(f, loja.padrao) != TPacoteCobranca::Motor) continue;
        struct TCampo {
            const char* nome;
            const char* ret::TBancoDaLoja::*campo;
        };
        for (const TCampo& c : {TCampo{"dígito da agência", &ret::TBancoDaLoja::agenciaDigito},
                                TCampo{"dígito da conta", &ret::TBancoDaLoja::numeroDigito},
                                TCampo{"código do cedente", &ret::TBancoDaLoja::cedente},
                                TCampo{"dígito do cedente", &ret::TBancoDaLoja::cedenteDigito},
                                TCampo{"convênio", &ret::TBancoDaLoja::convenio}}) {
            if (!*(loja.*c.campo)) continue;
            ret::TBancoDaLoja sem = loja;
            sem.*c.campo = "";
            SCOPED_TRACE(rtl::Format("%.3d CNAB%d %s sem %s", {f.Banco, f.Cnab, std::string(loja.nome), std::string(c.nome)}));
            const imp::TLoja l{f.Banco,        impressa->nome,    sem.agencia,   sem.agenciaDigito, sem.numero,
                               sem.numeroDigito, sem.cedente,     sem.cedenteDigito, sem.carteira,  sem.convenio,
                               sem.padrao,     1,                 impressa->bancoComDigito};
            std::shared_ptr<TMensagensDaConta> mensagens;
            const bool gravada = GravarContaNova(l, pasta, mensagens);
            if (f.Banco == 336 && c.campo == &ret::TBancoDaLoja::agenciaDigito) {
                EXPECT_TRUE(gravada) << "C6 prints no agency digit";
            }
            if (!gravada) {
                ++recusadas;
                const std::string banco = BancoComNome(f.Banco, l.padrao, l.carteira);
                EXPECT_TRUE(std::any_of(mensagens->textos.begin(), mensagens->textos.end(),
                                        [&](const std::string& t) { return t.find(banco) != std::string::npos; }))
                    << "the refusal names " << banco << ": "
                    << (mensagens->textos.empty() ? std::string("no message") : mensagens->textos.front());
                // (an agreement left blank is asked for by its name)
                if (c.campo == &ret::TBancoDaLoja::convenio) {
                    EXPECT_TRUE(std::any_of(mensagens->textos.begin(), mensagens->textos.end(),
                                            [](const std::string& t) { return t.find("onvênio") != std::string::npos; }))
                        << (mensagens->textos.empty() ? std::string("no message") : mensagens->textos.front());
                }
                continue;
            }

            EXPECT_EQ(mensagens->textos, std::vector<std::string>{});
            const int conta = std::stoi(Texto("select max(CODIGO) from CONTAS where CODIGO <> 99999"));
            if (GerarTodos(conta, l, 1).size() != 1) continue;
            auto r = teste::NovoModulo<TDMRemessa>(*bd);
            r->NovaRemessa(conta, l.carteira);
            r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(f.Cnab == 240 ? 1 : 2);
            EXPECT_EQ(r->AdicionarBoletos({}), 1);
            dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
            try {
                EXPECT_TRUE(r->Gravar());
                ++geradas;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    EXPECT_GT(recusadas, 0);
    EXPECT_GT(geradas, 0);
    std::printf("%d contas recusadas ao gravar, %d com a remessa gerada\n", recusadas, geradas);
}

// A field of the account that a bank's remittance carries, where the bank's
// layout puts it: the record (0 the file's header, 1 the first title's
// detail), its first position and width.
struct TCampoNoArquivo {
    int registro, inicio, largura;
    const char* imp::TLoja::*campo;
};

// The entries of the banks' list whose remittance and printed boleto carry
// no agency digit, or take a missing one as none (Caixa's SIGCB and
// Unibanco's files write "0" and BTG's and Safra's a blank in its place,
// Citibank prints the digit only after the agency that has one), each with
// a field of the account its remittance carries.
const std::map<std::string, TCampoNoArquivo>& EntradasSemDigitoDaAgencia() {
    using L = imp::TLoja;
    static const std::map<std::string, TCampoNoArquivo> entradas = {
        {"4/400", {0, 27, 4, &L::agencia}},     // Nordeste: the header's agency 027-030, no digit
        {"25/400", {1, 25, 5, &L::agencia}},    // Alfa: the detail's agency 025-029, no digit
        {"70/400", {0, 10, 3, &L::agencia}},    // BRB: the header's agency 010-012, the account at 013
        {"104/240", {0, 53, 5, &L::agencia}},   // Caixa: 058 "0" when the agency has no digit
        {"174/400", {0, 27, 12, &L::cedente}},  // Pefisa: the code alone
        {"208/240", {0, 53, 5, &L::agencia}},   // BTG: 058 blank when the agency has no digit
        {"218/400", {1, 71, 10, &L::cedente}},  // BS2: the code alone, no agency
        {"224/400", {0, 27, 20, &L::cedente}},  // Fibra: the code alone
        {"322/240", {0, 53, 5, &L::agencia}},   // Sulcredi: 058 and the segment P's 023 blank
        {"336/400", {0, 27, 12, &L::cedente}},  // C6: the code alone
        {"643/400", {0, 27, 20, &L::cedente}},  // Pine: the code, the agency inside the number's area
        {"655/400", {1, 110, 5, &L::agencia}},  // Votorantim: the detail's agency 110-114, no digit
        {"745/240", {0, 59, 12, &L::numero}},   // Citibank: 053-058 zeros and a blank
        // (written by the legacy units)
        {"104/400", {0, 27, 4, &L::agencia}},   // Caixa's SICOB: the header's agency 027-030
        {"320/400", {0, 27, 10, &L::cedente}},  // Bicbanco: the code alone
        {"394/400", {0, 27, 20, &L::cedente}},  // BMC: the code alone
        {"409/400", {0, 31, 6, &L::numero}},    // Unibanco: 030 "0" when the agency has no digit
        {"422/400", {1, 143, 4, &L::agencia}},  // Safra: 147 blank when the agency has no digit
        {"479/400", {0, 30, 8, &L::cedente}},   // Bank Boston: the code alone
        {"745/400", {0, 27, 20, &L::cedente}},  // Citibank: the code alone
    };
    return entradas;
}

// Every entry of the banks' list, its shop's account typed without the
// agency digit: saved exactly where the bank's files and boleto carry none,
// its boleto printed with the bar code the bank's rules give and its
// remittance carrying the account where the bank reads it; refused at the
// save naming the digit and the bank where a file or the boleto carries one.
TEST_F(ImpressaoDeCadaBanco, ODigitoDaAgenciaSoEPedidoOndeOBancoOLe) {
    const std::string pasta = db::test::TempFolder() + "/sem-digito-da-agencia/";
    const std::string amostras = rtl::teste::PastaAmostras("boleto/sem-digito-da-agencia");
    int recusadas = 0;
    std::set<std::string> gravadas, semDigitoNaLoja;
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        const ret::TBancoDaLoja* daLoja = nullptr;
        const imp::TLoja* impressa = nullptr;
        if (!LojasDaEntrada(f, daLoja, impressa)) continue;
        const std::string chave = ret::ChaveDaLoja(f);
        if (!*impressa->agenciaDigito) {
            semDigitoNaLoja.insert(chave);
            continue;
        }
        SCOPED_TRACE(chave + " " + impressa->nome);
        const auto semDigito = EntradasSemDigitoDaAgencia().find(chave);
        imp::TLoja l = *impressa;
        l.agenciaDigito = "";
        std::shared_ptr<TMensagensDaConta> mensagens;
        const bool gravada = GravarContaNova(l, pasta, mensagens);
        const std::string primeira = mensagens->textos.empty() ? std::string("no message") : mensagens->textos.front();
        if (semDigito == EntradasSemDigitoDaAgencia().end()) {
            ++recusadas;
            EXPECT_FALSE(gravada) << "the bank's files or boleto carry an agency digit";
            const std::string banco = BancoComNome(f.Banco, l.padrao, l.carteira);
            EXPECT_TRUE(std::any_of(mensagens->textos.begin(), mensagens->textos.end(), [&](const std::string& t) {
                return t.find(banco) != std::string::npos && t.find("ígito da agência") != std::string::npos;
            })) << "the refusal names the agency digit and " << banco << ": " << primeira;
            continue;
        }
        gravadas.insert(chave);
        EXPECT_TRUE(gravada) << primeira;
        if (!gravada) continue;
        EXPECT_EQ(mensagens->textos, std::vector<std::string>{});
        const int conta = std::stoi(Texto("select max(CODIGO) from CONTAS where CODIGO <> 99999"));
        const int id = Gerar(conta, l);
        if (id == 0) continue;
        // The boleto printed: its bar code the one the bank's rules give for
        // the account as typed.
        const imp::TBoleto b = BoletoGravado(id);
        const std::string nome = rtl::Format("%.3d-%d", {f.Banco, f.Cnab}) +
                                 (f.Carteira ? std::string("-c") + f.Carteira : "") +
                                 (f.Padrao >= 0 ? "-p" + std::to_string(f.Padrao) : "");
        destino = amostras + "/" + nome + ".pdf";
        rtl::DeleteFile(destino);
        TImpressaoBoletos p;
        p.Formulario = fbBoleto;
        p.Conta = conta;
        try {
            EXPECT_EQ(ImprimirBoletos(p, bd), 1);
            const std::string codigo = imp::CodigoDaLoja(l, b);
            EXPECT_NE(CodigosDoPdf(destino).find("I2/5:" + codigo), std::string::npos) << codigo;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // The remittance, as the bank reads it.
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(conta, l.carteira);
        r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(f.Cnab == 240 ? 1 : 2);
        EXPECT_EQ(r->AdicionarBoletos({}), 1);
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        std::vector<std::string> registros;
        try {
            EXPECT_TRUE(r->Gravar());
            rtl::TFindOptions o;
            o.FullPaths = true;
            const auto arquivos = rtl::FindFiles(pasta, "*", o);
            if (arquivos.size() == 1) {
                const std::string arquivo = rtl::ReadFileBytes(arquivos[0]);
                registros = teste::Registros(arquivo);
                rtl::teste::GuardarAmostraArquivo("boleto/sem-digito-da-agencia", nome + ".rem", arquivo);
            } else {
                ADD_FAILURE() << "no remittance written";
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        const TCampoNoArquivo& campo = semDigito->second;
        if (registros.size() < 3) continue;
        const std::string& registro = registros[campo.registro];
        const std::string lido = rtl::Trim(registro.substr(campo.inicio - 1, campo.largura));
        const std::string daConta = l.*campo.campo;
        auto valor = [](const std::string& v) {
            const std::string d = rtl::SomenteNumeros(v);
            const size_t z = d.find_first_not_of('0');
            return d.size() == v.size() && !d.empty() ? (z == std::string::npos ? "0" : d.substr(z)) : v;
        };
        EXPECT_EQ(valor(lido), valor(daConta)) << "at " << campo.inicio << ": " << registro;
    }
    // (every entry named above is on the list, its shop saved without the
    // digit, or typing none as its bank prints it)
    for (const auto& [chave, campo] : EntradasSemDigitoDaAgencia())
        EXPECT_TRUE(gravadas.count(chave) || semDigitoNaLoja.count(chave)) << chave;
    EXPECT_GT(recusadas, 0);
}

// Every entry of the banks' list whose remittance the engine writes, its
// shop's beneficiary code typed with more digits than the bank gave (to
// the register's twenty): the save refuses it naming the code where the
// layout's file would carry it cut, or the account saved writes the whole
// code in its remittance (or none of it); the code as the bank gave it is
// saved.
TEST_F(ImpressaoDeCadaBanco, CodigoDoBeneficiarioQueORemessaCortariaRecusado) {
    const std::string pasta = db::test::TempFolder() + "/codigo-de-cada-conta/";
    int recusadas = 0, inteiras = 0;
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        const ret::TBancoDaLoja* daLoja = nullptr;
        const imp::TLoja* impressa = nullptr;
        if (!LojasDaEntrada(f, daLoja, impressa)) continue;
        const ret::TBancoDaLoja& loja = *daLoja;
        if (EscritorDoPadrao(f, loja.padrao) != TPacoteCobranca::Motor || !*loja.cedente) continue;
        const std::string longo = (std::string(loja.cedente) + std::string(20, '9')).substr(0, 20);
        for (const std::string& codigo : {std::string(loja.cedente), longo}) {
            SCOPED_TRACE(rtl::Format("%.3d CNAB%d %s, código %s", {f.Banco, f.Cnab, std::string(loja.nome), codigo}));
            const imp::TLoja l{f.Banco,          impressa->nome, loja.agencia,       loja.agenciaDigito,
                               loja.numero,      loja.numeroDigito, codigo.c_str(), loja.cedenteDigito,
                               loja.carteira,    loja.convenio,  loja.padrao,        1,
                               impressa->bancoComDigito};
            std::shared_ptr<TMensagensDaConta> mensagens;
            const bool gravada = GravarContaNova(l, pasta, mensagens);
            if (codigo != longo) {
                EXPECT_TRUE(gravada) << (mensagens->textos.empty() ? std::string() : mensagens->textos.front());
                continue;
            }
            if (!gravada) {
                ++recusadas;
                EXPECT_TRUE(std::any_of(mensagens->textos.begin(), mensagens->textos.end(),
                                        [](const std::string& t) { return rtl::UpperCase(t).find("DIGO") != std::string::npos; }))
                    << (mensagens->textos.empty() ? std::string("no message") : mensagens->textos.front());
                continue;
            }
            const int conta = std::stoi(Texto("select max(CODIGO) from CONTAS where CODIGO <> 99999"));
            if (GerarTodos(conta, l, 1).size() != 1) continue;
            auto r = teste::NovoModulo<TDMRemessa>(*bd);
            r->NovaRemessa(conta, loja.carteira);
            r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(f.Cnab == 240 ? 1 : 2);
            EXPECT_EQ(r->AdicionarBoletos({}), 1);
            dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
            EXPECT_TRUE(r->Gravar());
            rtl::TFindOptions o;
            o.FullPaths = true;
            const auto arquivos = rtl::FindFiles(pasta, "*", o);
            ASSERT_EQ(arquivos.size(), 1u);
            // (the code's own digits and two of those typed after them: a code the file carries)
            const std::string arquivo = rtl::ReadFileBytes(arquivos.front());
            const std::string inicio = longo.substr(0, std::strlen(loja.cedente) + 2);
            if (arquivo.find(inicio) == std::string::npos) continue;
            EXPECT_NE(arquivo.find(longo), std::string::npos) << "the whole code in the file, never cut";
            ++inteiras;
        }
    }
    EXPECT_GT(recusadas, 0);
    std::printf("%d códigos longos recusados ao gravar, %d escritos inteiros\n", recusadas, inteiras);
}

// A wallet whose remittance a legacy unit writes, saved by an older release
// with a next nosso número longer than the unit writes (Sicoob's CNAB 400,
// seven digits for wallet 1): its generation is refused naming the bank
// before any boleto exists, and the wallet at the unit's length generates.
TEST_F(ImpressaoDeCadaBanco, CarteiraQueOLegadoNaoRemeteRecusadaNaGeracao) {
    const imp::TLoja* sicoob = imp::Loja(756, nullptr, -1);
    ASSERT_NE(sicoob, nullptr);
    for (const char* proximo : {"12345678", "1234567"}) {
        SCOPED_TRACE(proximo);
        NovaLoja();
        const int conta = RegistrarConta(*sicoob);
        Executar(*bd, {rtl::Format("update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = %s where CODIGO = %d",
                                   {std::string(proximo), conta})});
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirSelecao();
        EXPECT_EQ(dm->SelecionarTitulos({}), 1);
        rtl::TStringList instrucoes;
        const bool longo = std::string(proximo).size() > 7;
        if (longo)
            dialogs->ExpectMessage(rtl::Format("banco %s) não pode ser gerada: Nosso número deve ter no máximo 7 dígitos",
                                               {BancoComNome(756, sicoob->padrao, sicoob->carteira)}),
                                   ui::mrOk, ui::mtError);
        try {
            dm->GerarBoletos({conta, sicoob->carteira, sicoob->padrao, sicoob->convenio}, std::stoll(proximo),
                             instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(Texto("select count(*) from BOLETOS_BANCARIOS"), longo ? "0" : "1");
    }
}

}  // namespace
