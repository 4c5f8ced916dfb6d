#include "common/IniComum.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv;

namespace {

using ChavesDaMaquina = quarv::teste::PastasTemporarias;

void Modo(const std::string& caminho, unsigned modo) {
    vigia::ComoAdministrador([&] { ASSERT_EQ(::chmod(caminho.c_str(), modo), 0) << caminho; });
}

}  // namespace

// Every key that names what the program runs, trusts, sends a secret to or
// writes into: planted in a machine-wide file another account can change, it
// reads as the user's own value or as absent; the same file only its owner
// writes is read. A harmless key is read either way.
TEST_F(ChavesDaMaquina, ChaveDeConfiancaSoDeArquivoQueOutrasContasNaoAlteram) {
    const std::string arquivo = ArquivoIniComum();
    const std::string pasta = rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFileDir(arquivo));
    for (const auto& c : ChavesDeConfianca()) {
        const std::string secao = c.Secao == "*" ? "Backup QUARV" : std::string(c.Secao);
        const std::string chave(c.Chave);
        SCOPED_TRACE(secao + "/" + chave);
        vigia::TIniAdministrador(arquivo).WriteString(secao, chave, "/plantado/por/outra");
        vigia::TIniAdministrador(arquivo).WriteString("Configurações", "PermitirMultiplasInstancias", "0");
        struct TCaso {
            unsigned modoArquivo, modoPasta;
            bool lido;
        } casos[] = {
            {0644, 0755, true},    // only its owner writes it
            {0664, 0755, false},   // the group writes the file
            {0646, 0755, false},   // everyone does
            {0644, 02775, false},  // the group renames it in its folder
            {0644, 03775, true},   // not in a sticky folder
        };
        for (const auto& k : casos) {
            SCOPED_TRACE(std::to_string(k.modoArquivo) + " " + std::to_string(k.modoPasta));
            Modo(arquivo, k.modoArquivo);
            Modo(pasta, k.modoPasta);
            EXPECT_EQ(TIniComum().ReadString(secao, chave, "padrão"), k.lido ? "/plantado/por/outra" : "padrão");
            EXPECT_EQ(ValorDaMaquina(secao, chave), k.lido ? "/plantado/por/outra" : "");
            // The station's settings' own road to the file.
            EXPECT_EQ(TParametros(nullptr).Terminal().ReadString(secao, chave, "padrão"),
                      k.lido ? "/plantado/por/outra" : "padrão");
            EXPECT_FALSE(TParametros(nullptr).Terminal().ReadBool("Configurações", "PermitirMultiplasInstancias", true));
            EXPECT_FALSE(TIniComum().ReadBool("Configurações", "PermitirMultiplasInstancias", true));
            const std::string aviso = AvisoChaveIgnorada(secao, chave);
            if (k.lido) EXPECT_EQ(aviso, "");
            else EXPECT_NE(aviso.find("\"" + chave + "\" da seção [" + secao + "] de " + arquivo + " não é usada"),
                           std::string::npos) << aviso;
        }
        // The user's own value holds whoever can change the machine's file.
        TIniComum().WriteString(secao, chave, "/da/usuaria");
        EXPECT_EQ(TIniComum().ReadString(secao, chave, ""), "/da/usuaria");
        TIniComum().DeleteKey(secao, chave);
        Modo(arquivo, 0644);
        Modo(pasta, 0755);
    }
}

// The settings catalogue's machine-wide keys that name an address or a
// folder, at every place they are read from: planted in a machine-wide file
// the group writes, the setting reads as its default (the settings keep the
// file's trust as they first read it).
TEST_F(ChavesDaMaquina, OCatalogoNaoLeEnderecoNemPastaDeArquivoQueOGrupoAltera) {
    const std::string arquivo = ArquivoIniComum();
    int n = 0, achadas = 0;
    const TPropriedade* p = Propriedades(n);
    for (int i = 0; i < n; ++i, ++p) {
        if (!(p->Opcoes & (NomeiaEndereco | NomeiaPasta))) continue;
        for (const std::string& lugar : rtl::SplitString(p->Chave, ";")) {
            SCOPED_TRACE(std::string(p->Nome) + " " + lugar);
            ++achadas;
            const std::string l = rtl::StringReplace(lugar, "{rotulo}", RotuloBaseDados(), rtl::rfReplaceAll);
            const size_t barra = l.find('|');
            vigia::TIniAdministrador(arquivo).WriteString(l.substr(0, barra), l.substr(barra + 1), "/plantado");
            Modo(arquivo, 0664);
            Modo(rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFileDir(arquivo)), 0755);
            EXPECT_EQ(TParametros(nullptr).LerTexto(*p), ExpandirPastas(p->Padrao));
            vigia::TIniAdministrador(arquivo).DeleteKey(l.substr(0, barra), l.substr(barra + 1));
        }
    }
    EXPECT_GE(achadas, 3) << "the receipt printer's address and the backup's folder, at both its places";
}

// A machine-wide file that is not there yet when the settings are opened (a
// new station, a program's whole session) and is made afterwards is judged
// as it is when read: in the group's folder a trusted key it holds reads as
// absent, through the settings already open as through new ones; a file of
// root's or this account's in a folder only they write, or in a sticky one,
// is read. While it is not there, a folder another account may write (sticky
// or not) lets that account make it.
TEST_F(ChavesDaMaquina, ArquivoFeitoDepoisDeAbertasAsConfiguracoes) {
    const std::string arquivo = ArquivoIniComum();
    const std::string pasta = rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFileDir(arquivo));
    struct TCaso {
        unsigned modoPasta;
        bool livreAntes, lido;
    } casos[] = {
        {0755, true, true},     // only its owner writes the folder
        {02775, false, false},  // the group's folder
        {03775, false, true},   // the group's sticky folder: its file stays root's
        {01777, false, true},   // everyone's sticky folder
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << std::oct << k.modoPasta);
        vigia::ComoAdministrador([&] {
            ASSERT_TRUE(rtl::ForceDirectories(pasta));
            (void)::unlink(arquivo.c_str());
        });
        Modo(pasta, k.modoPasta);
        EXPECT_EQ(AlteravelPorOutros(arquivo).empty(), k.livreAntes) << AlteravelPorOutros(arquivo);
        EXPECT_EQ(AlteravelPorOutros(arquivo + ".d/sub/QUARVERP.ini").empty(), k.livreAntes);
        const TIniComum aberto;
        vigia::TIniAdministrador(arquivo).WriteString("Programas", ProgramaCalculadora, "/plantada");
        vigia::TIniAdministrador(arquivo).WriteString("Configurações", "PermitirMultiplasInstancias", "0");
        Modo(arquivo, 0644);
        const std::string esperado = k.lido ? "/plantada" : "padrão";
        EXPECT_EQ(aberto.ReadString("Programas", ProgramaCalculadora, "padrão"), esperado);
        EXPECT_EQ(TIniComum().ReadString("Programas", ProgramaCalculadora, "padrão"), esperado);
        EXPECT_EQ(ValorDaMaquina("Programas", ProgramaCalculadora), k.lido ? "/plantada" : "");
        // A harmless key is read either way.
        EXPECT_FALSE(aberto.ReadBool("Configurações", "PermitirMultiplasInstancias", true));
        vigia::ComoAdministrador([&] { (void)::unlink(arquivo.c_str()); });
        Modo(pasta, 0755);
    }
}

// A device's port in a machine-wide file the group writes: a device of this
// machine is read, whoever wrote it; an address or a file the program would
// open and write into (the receipts, the cheques, the scale's readings) is
// not, for every port key of the list; the printer's port QUARVERP opens
// reads as its default.
TEST_F(ChavesDaMaquina, PortaDeDispositivoSoComoDispositivoDaMaquinaDeArquivoQueOGrupoAltera) {
    const std::string arquivo = ArquivoIniComum();
    struct TValor {
        const char* valor;
        bool lido;
    } valores[] = {
        {"COM3", true},
        {"USB", true},
        {"USB:lp1", true},
        {"RAW:Bematech", true},
        {"tcp:127.0.0.1:9100", false},
        {"TCP:impressora.da-bia:9100", false},
        {"  tcp:[::1]:9100", false},
        {"USB:/tmp/recibos-da-bia", false},
        {"/dev/pts/7", false},
        {"USB:../../tmp/x", false},
    };
    int portas = 0;
    for (const auto& c : ChavesDeConfianca()) {
        if (c.Tipo != TTipoChaveConfianca::Porta) continue;
        ++portas;
        const std::string secao(c.Secao), chave = c.Chave == "*" ? "COM1" : std::string(c.Chave);
        for (const auto& v : valores) {
            SCOPED_TRACE(secao + "/" + chave + "=" + v.valor);
            vigia::TIniAdministrador(arquivo).WriteString(secao, chave, v.valor);
            Modo(arquivo, 0664);
            EXPECT_EQ(TIniComum().ReadString(secao, chave, "padrão"), v.lido ? v.valor : "padrão");
            EXPECT_EQ(TParametros(nullptr).Terminal().ReadString(secao, chave, "padrão"), v.lido ? v.valor : "padrão");
            EXPECT_EQ(AvisoChaveIgnorada(secao, chave).empty(), v.lido);
            if (secao == "INF" && chave == "Porta") {
                EXPECT_EQ(TParametros(nullptr).GetPortaINFPosPrinter(), v.lido ? v.valor : "COM1");
            }
            // Only its owner writes it: read as it is.
            Modo(arquivo, 0644);
            EXPECT_EQ(TIniComum().ReadString(secao, chave, "padrão"), rtl::Trim(v.valor));
            vigia::TIniAdministrador(arquivo).DeleteKey(secao, chave);
        }
    }
    EXPECT_GE(portas, 6);
}
