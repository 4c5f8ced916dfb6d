/*
 * Exercises the INI classes mostly against real files in a temporary folder, checking both what
 * the read methods return and the exact bytes a write leaves on disk. A test often writes a file
 * byte by byte, reads it through one object, changes it and compares the whole file, so a shift in
 * line ends, key order or encoding fails as plainly as a wrong value. Accented text in the
 * literals is UTF-8, the form in which names and values pass through the interface; escapes such
 * as \xE3 stand for Windows-1252 bytes on disk. Defaults passed to reads are chosen to differ from
 * the stored value, so that an absent key cannot pass for a present one.
 */
#include "platform/rtl/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace rtl;

namespace {

using Lines = std::vector<std::string>;

using IniFileTest = test::TempFolderTest;

// Both objects stay alive for the whole test and take turns at writing and reading, so a copy of
// the text kept inside either of them would show up as a stale answer.
TEST_F(IniFileTest, TwoObjectsOnOnePathSeeEachOthersWrites) {
    TIniFile a(Path("QUARVERP.ini"));
    TIniFile b(Path("QUARVERP.ini"));
    // No file exists yet at this point: a read of a missing file gives the default and raises
    // nothing.
    EXPECT_EQ(b.ReadString("Configurações", "CaminhoBD", "nada"), "nada");
    a.WriteString("Configurações", "CaminhoBD", "C:\\Dados\\BASE.FDB");
    EXPECT_EQ(b.ReadString("Configurações", "CaminhoBD", ""), "C:\\Dados\\BASE.FDB");
    b.WriteInteger("Configurações", "Porta", 3050);
    EXPECT_EQ(a.ReadInteger("Configurações", "Porta", 0), 3050);
    b.DeleteKey("Configurações", "CaminhoBD");
    EXPECT_FALSE(a.ValueExists("Configurações", "CaminhoBD"));
    // The default "x" comes back, which tells a deleted key from one left present with an empty
    // value.
    EXPECT_EQ(a.ReadString("Configurações", "CaminhoBD", "x"), "x");
    // Porta is still in the section after the DeleteKey above, so it is EraseSection that makes
    // SectionExists turn false.
    a.EraseSection("Configurações");
    EXPECT_FALSE(b.SectionExists("Configurações"));
    // Nothing is left over from the atomic writes.
    EXPECT_EQ(FindFiles(dir_), (Lines{"QUARVERP.ini"}));
}

TEST_F(IniFileTest, NamesCompareWithoutRegardToCase) {
    TIniFile ini(Path("a.ini"));
    // The section name has Ç and Õ, so the comparisons below also need case folding beyond ASCII.
    ini.WriteString("Configurações", "PermitirMultiplasInstancias", "0");
    EXPECT_EQ(ini.ReadString("CONFIGURAÇÕES", "permitirmultiplasinstancias", "?"), "0");
    EXPECT_EQ(ini.ReadString(" configurações ", " PERMITIRMULTIPLASINSTANCIAS ", "?"), "0");
    // A write under another spelling replaces the value in place and keeps the names as first
    // written, instead of adding a second section or key.
    ini.WriteString("CONFIGURAÇÕES", "PERMITIRMULTIPLASINSTANCIAS", "1");
    // The literal is split after \xF5 because a hex escape takes every hex digit that follows it,
    // and the "e" of "es" is one.
    EXPECT_EQ(ReadFileBytes(Path("a.ini")), "[Configura\xE7\xF5" "es]\r\nPermitirMultiplasInstancias=1\r\n");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.ToVector(), (Lines{"Configurações"}));
}

TEST_F(IniFileTest, Windows1252FileRoundTrip) {
    const std::string path = Path("pdv.ini");
    // A file as the original program writes it: Windows-1252, CR LF.
    WriteFileBytes(path, "; coment\xE1rio\r\n[Sess\xE3o]\r\nCidade = S\xE3o Paulo \r\n\r\n[Outra]\r\nx=1\r\n");
    // This one object serves several different contents of the same path below, so the encoding
    // has to be settled from the bytes at each access and not once at construction.
    TIniFile ini(path);
    EXPECT_EQ(ini.Encoding(), TEncoding::Windows1252);
    EXPECT_EQ(ini.ReadString("Sessão", "Cidade", ""), "São Paulo");
    ini.WriteString("Sessão", "Razão", "Açougue Irmãos Ltda");
    // The new key lands before the blank line that closes the section, and the untouched Cidade
    // line keeps its blanks around "=" and at its end, although the read above trimmed them.
    EXPECT_EQ(ReadFileBytes(path),
              "; coment\xE1rio\r\n[Sess\xE3o]\r\nCidade = S\xE3o Paulo \r\nRaz\xE3o=A\xE7ougue Irm\xE3os Ltda\r\n"
              "\r\n[Outra]\r\nx=1\r\n");
    TIniFile utf8(Path("utf8.ini"), TEncoding::UTF8);
    utf8.WriteString("Sessão", "Cidade", "São Paulo");
    // Choosing UTF-8 for a new file does not add a BOM.
    EXPECT_EQ(ReadFileBytes(Path("utf8.ini")), "[Sessão]\r\nCidade=São Paulo\r\n");
    // A UTF-8 BOM wins over the chosen encoding and stays on rewrite.
    WriteFileBytes(path, "\xEF\xBB\xBF[Sessão]\nCidade=Maringá\n");
    EXPECT_EQ(ini.ReadString("Sessão", "Cidade", ""), "Maringá");
    ini.WriteString("Sessão", "UF", "PR");
    // The file was written with bare LF; a rewrite gives every line CR LF, including the ones it
    // did not change.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF[Sessão]\r\nCidade=Maringá\r\nUF=PR\r\n");
    // UTF-8 without a BOM, as an editor of today saves a file typed by hand:
    // read as UTF-8 and kept so on rewrite, by TIniFile and TMemIniFile alike.
    WriteFileBytes(path, "[Configurações]\nTipoServidor=2\nCaminhoBD=/srv/dados/LOJA SÃO JOÃO.FDB\n");
    EXPECT_EQ(ini.ReadInteger("Configurações", "TipoServidor", 0), 2);
    EXPECT_EQ(ini.ReadString("Configurações", "CaminhoBD", ""), "/srv/dados/LOJA SÃO JOÃO.FDB");
    ini.WriteString("Configurações", "NomeServidor", "Balcão");
    EXPECT_EQ(ReadFileBytes(path),
              "[Configurações]\r\nTipoServidor=2\r\nCaminhoBD=/srv/dados/LOJA SÃO JOÃO.FDB\r\nNomeServidor=Balcão\r\n");
    // The text is loaded here, so this must come after the direct writes above; the next change
    // reaches the file only through UpdateFile, before the reads that check it.
    TMemIniFile mem(path);
    mem.WriteString("Configurações", "db_Porta", "3051");
    mem.UpdateFile();
    EXPECT_EQ(TIniFile(path).ReadString("Configurações", "NomeServidor", ""), "Balcão");
    EXPECT_NE(ReadFileBytes(path).find("[Configurações]\r\n"), std::string::npos);
    // Windows-1252 bytes that are no UTF-8 stay Windows-1252.
    WriteFileBytes(path, "[Configura\xE7\xF5" "es]\r\nTipoServidor=1\r\n");
    // In UTF-8, E7 opens a three-byte sequence and F5 can never continue one, so these bytes fail
    // as UTF-8 and the encoding given to the object applies.
    EXPECT_EQ(ini.ReadInteger("Configurações", "TipoServidor", 0), 1);
}

TEST_F(IniFileTest, TypedValues) {
    TIniFile ini(Path("t.ini"));
    WriteFileBytes(Path("t.ini"),
                   "[T]\r\nhex=0x1F\r\ndollar=$10\r\nbad=4x\r\nsp=  42  \r\nneg=-7\r\n"
                   "b2=2\r\nb0=0\r\nbTrue=True\r\nf1=1.5\r\nf2=1,25\r\nfbad=abc\r\n"
                   "d=05/03/2024\r\ndbad=31/02/2024\r\ndt=05/03/2024 14:07:09\r\nt=14:07\r\n"
                   "q=\"  entre aspas  \"\r\nq1='x'\r\nq2=\"a'\r\nempty=\r\n");
    const struct {
        const char* key;
        int def, expected;
    } ints[] = {{"hex", 0, 31}, {"dollar", 0, 16}, {"bad", 9, 9}, {"sp", 0, 42},
                {"neg", 0, -7}, {"missing", 5, 5}, {"empty", 3, 3}};
    // The whole text must convert: "4x" gives the default 9, not 4. 0x1F is 1*16+15 = 31 and $10
    // is 16. A key present but empty also gives the default here, unlike ReadString below, which
    // returns the empty text.
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("T", c.key, c.def), c.expected) << c.key;
    // 2 reads as true since the rule is "not 0", not "equal to 1".
    EXPECT_TRUE(ini.ReadBool("T", "b2", false));
    EXPECT_FALSE(ini.ReadBool("T", "b0", true));
    EXPECT_TRUE(ini.ReadBool("T", "bTrue", true));    // not a number: the default
    EXPECT_FALSE(ini.ReadBool("T", "bTrue", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f1", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f2", 0), 1.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "fbad", -1), -1);
    // Day comes before month: 05/03 is 5 March, and a swapped reading would give 3 May.
    EXPECT_EQ(ini.ReadDate("T", "d", 0), EncodeDate(2024, 3, 5));
    // 31 February has the right shape but is no date, so the default 7 comes back instead of a day
    // rolled over into March.
    EXPECT_EQ(ini.ReadDate("T", "dbad", 7), 7);
    EXPECT_EQ(ini.ReadDateTime("T", "dt", 0), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    EXPECT_EQ(ini.ReadTime("T", "t", 0), EncodeTime(14, 7, 0, 0));
    // A text holding only a date does not read as a time.
    EXPECT_EQ(ini.ReadTime("T", "d", 8), 8);
    // Quotes are how a value keeps its outer blanks: the blanks outside them are trimmed, those
    // inside survive.
    EXPECT_EQ(ini.ReadString("T", "q", ""), "  entre aspas  ");
    EXPECT_EQ(ini.ReadString("T", "q1", ""), "x");
    // The quotes are removed only as a matching pair; one that opens with a double and closes with
    // a single quote stays as written.
    EXPECT_EQ(ini.ReadString("T", "q2", ""), "\"a'");
    EXPECT_EQ(ini.ReadString("T", "empty", "def"), "");   // present but empty

    TIniFile w(Path("w.ini"));
    w.WriteBool("W", "sim", true);
    w.WriteBool("W", "nao", false);
    w.WriteFloat("W", "f", 1234.5);
    // The value carries 14:07:09, yet the expected line is just d=05/03/2024: WriteDate drops the
    // time part.
    w.WriteDate("W", "d", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    w.WriteDateTime("W", "dt", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    w.WriteTime("W", "t", EncodeTime(14, 7, 9, 0));
    w.WriteInteger("W", "i", -12);
    // Keys stand in the order they were written. The float has a decimal comma and no thousands
    // separator, 1234,5, which the ReadFloat below must take back.
    EXPECT_EQ(ReadFileBytes(Path("w.ini")),
              "[W]\r\nsim=1\r\nnao=0\r\nf=1234,5\r\nd=05/03/2024\r\ndt=05/03/2024 14:07:09\r\n"
              "t=14:07:09\r\ni=-12\r\n");
    EXPECT_DOUBLE_EQ(w.ReadFloat("W", "f", 0), 1234.5);
}

TEST_F(IniFileTest, SectionsKeysAndLayout) {
    const std::string path = Path("s.ini");
    WriteFileBytes(path, "[A]\r\n; nota\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\n\r\n[C]\r\nz=26\r\n");
    TIniFile ini(path);
    TStringList l;
    ini.ReadSections(l);
    EXPECT_EQ(l.ToVector(), (Lines{"A", "B", "C"}));
    ini.ReadSection("a", l);
    // The "; nota" line inside the section is not counted as a key, and the lower-case "a" finds
    // section A.
    EXPECT_EQ(l.ToVector(), (Lines{"k1", "k2"}));
    ini.ReadSectionValues("A", l);
    EXPECT_EQ(l.ToVector(), (Lines{"k1=1", "k2=2"}));
    ini.ReadSection("nada", l);
    // The list still held two lines from the call before, so a count of 0 shows that an unknown
    // section empties it.
    EXPECT_EQ(l.Count(), 0);
    EXPECT_TRUE(ini.SectionExists("A"));
    EXPECT_FALSE(ini.SectionExists("B"));   // a section without keys
    EXPECT_TRUE(ini.ValueExists("C", "Z"));
    EXPECT_FALSE(ini.ValueExists("C", "y"));
    // A new key goes after the section's last key; comments and blanks stay.
    ini.WriteString("A", "k3", "3");
    ini.WriteString("D", "novo", "sim");
    // D was added after C, so this removes a section from the middle: its header and key go, while
    // B, D and a blank line between them remain.
    ini.EraseSection("C");
    EXPECT_EQ(ReadFileBytes(path), "[A]\r\n; nota\r\nk1=1\r\nk2=2\r\nk3=3\r\n\r\n[B]\r\n\r\n[D]\r\nnovo=sim\r\n");
    ini.UpdateFile();   // nothing pending
}

TEST_F(IniFileTest, MissingFolderIsCreatedAndMissingFileReadsDefaults) {
    // Two folder levels are missing, one with a blank in its name; the reads and the delete must
    // not create the file, and the first write has to create the whole path.
    TIniFile ini(Path("Teralim Rudaziza/QUARVERP/QUARVERP.ini"));
    EXPECT_EQ(ini.ReadString("S", "k", "padrão"), "padrão");
    TStringList l;
    ini.ReadSections(l);
    EXPECT_EQ(l.Count(), 0);
    ini.DeleteKey("S", "k");   // nothing to delete: no file is made
    EXPECT_FALSE(FileExists(ini.FileName()));
    ini.WriteString("S", "k", "v");
    EXPECT_EQ(ReadFileBytes(ini.FileName()), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, LineBreaksInNamesOrValuesAreRefused) {
    TIniFile ini(Path("x.ini"));
    ini.WriteString("S", "k", "v");
    // Stored as it is, this value would end its own line and add a section Outra with a key of its
    // own to the file.
    EXPECT_THROW(ini.WriteString("S", "k", "v\r\n[Outra]\r\nsenha=1"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S\n", "k", "v"), EIniFileException);
    // Written out, the line would be "a=b=v", which reads back as key "a" with value "b=v".
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileException);
    // Compares the whole file after three refused writes: a refusal must leave no trace of the
    // attempt.
    EXPECT_EQ(ReadFileBytes(Path("x.ini")), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, UnwritableFileRaisesAndKeepsTheOldText) {
    // A folder in place of a file's folder cannot be written, even by root.
    WriteFileBytes(Path("arquivo"), "x");
    TIniFile blocked(Path("arquivo/x.ini"));
    EXPECT_THROW(blocked.WriteString("S", "k", "v"), EIniFileException);
    // Reads and writes differ on purpose: a path that cannot be opened gives the default, while
    // only a change raises.
    EXPECT_EQ(blocked.ReadString("S", "k", "-"), "-");
    if (geteuid() == 0) return;   // permissions do not bind root
    // An unreadable file reads as empty but is never replaced by a change.
    TIniFile locked(Path("locked.ini"));
    locked.WriteString("S", "k", "v");
    // Mode 0 takes away reading of the file, but the folder stays writable. A rename over the file
    // needs only the folder's permission, so a writer that took the unreadable text as empty could
    // succeed and lose k.
    chmod(Path("locked.ini").c_str(), 0);
    EXPECT_EQ(locked.ReadString("S", "k", "-"), "-");
    EXPECT_THROW(locked.WriteString("S", "j", "w"), EIniFileException);
    chmod(Path("locked.ini").c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(Path("locked.ini")), "[S]\r\nk=v\r\n");
    TIniFile ini(Path("ro/x.ini"));
    ini.WriteString("S", "k", "v");
    // With 0500 the folder can be listed and entered but takes no new entries, so the temporary
    // file cannot be created there; the old file stays whole and readable.
    chmod(Path("ro").c_str(), 0500);
    EXPECT_THROW(ini.WriteString("S", "k", "w"), EIniFileException);
    // Write permission has to come back to the folder, or its contents could not be removed
    // afterwards.
    chmod(Path("ro").c_str(), 0700);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
}

TEST_F(IniFileTest, OverlayReadsTheUsersValuesFirstAndWritesTheUsersFile) {
    const char* S = "Configurações";
    // The shared file could be written (as by root): changes still go to the
    // user's file, and the shared one stays as the administrator left it.
    TIniFile(Path("maquina/a.ini")).WriteString(S, "CaminhoBD", "/srv/adm.fdb");
    // Taken before the overlay makes any change and compared at the end of this block, so every
    // write and delete in between is covered.
    const std::string antes = ReadFileBytes(Path("maquina/a.ini"));
    TOverlayIniFile ini(Path("maquina/a.ini"), Path("usuario/a.ini"));
    EXPECT_EQ(ini.ReadString(S, "CaminhoBD", ""), "/srv/adm.fdb");
    ini.WriteString(S, "CaminhoBD", "/srv/base.fdb");
    EXPECT_EQ(ini.ReadString(S, "CaminhoBD", ""), "/srv/base.fdb");
    EXPECT_EQ(TIniFile(Path("usuario/a.ini")).ReadString(S, "CaminhoBD", ""), "/srv/base.fdb");
    TIniFile usuario(Path("usuario/a.ini"));
    // Written with its quotes through a plain TIniFile and read without them through the overlay,
    // so the quote rule holds there too.
    usuario.WriteString(S, "SoDoUsuario", "\"1\"");
    usuario.WriteString("Outra", "k", "v");
    EXPECT_EQ(ini.ReadString(S, "SoDoUsuario", ""), "1");
    TStringList nomes;
    ini.ReadSection(S, nomes);
    // CaminhoBD is in both files and counts once; with SoDoUsuario that makes 2. The section count
    // below is merged the same way: Configurações once, plus Outra.
    EXPECT_EQ(nomes.Count(), 2);
    ini.ReadSections(nomes);
    EXPECT_EQ(nomes.Count(), 2);
    // A key deleted from the user's file reads from the shared one again.
    ini.DeleteKey(S, "CaminhoBD");
    EXPECT_EQ(ini.ReadString(S, "CaminhoBD", ""), "/srv/adm.fdb");
    ini.DeleteKey("Outra", "k");
    // Outra lived only in the user's file and k was its only key, so nothing is left in either
    // file to make the section exist.
    EXPECT_FALSE(ini.SectionExists("Outra"));
    EXPECT_EQ(ReadFileBytes(Path("maquina/a.ini")), antes);

    // The shared file cannot be written (a file where its folder should be:
    // that binds root too): the user's file takes the change.
    WriteFileBytes(Path("bloqueada"), "x");
    // A user file of its own keeps the values set above in usuario/a.ini out of this case.
    TOverlayIniFile presa(Path("bloqueada/a.ini"), Path("usuario/b.ini"));
    presa.WriteString(S, "CaminhoBD", "/home/u/QUARV.FDB");
    EXPECT_EQ(presa.ReadString(S, "CaminhoBD", ""), "/home/u/QUARV.FDB");
    EXPECT_EQ(TIniFile(Path("usuario/b.ini")).ReadString(S, "CaminhoBD", ""), "/home/u/QUARV.FDB");
    presa.DeleteKey(S, "CaminhoBD");
    // No shared value lies beneath this time, so after the delete the key is truly absent, unlike
    // the earlier delete that uncovered /srv/adm.fdb.
    EXPECT_FALSE(presa.ValueExists(S, "CaminhoBD"));

    if (geteuid() == 0) return;   // permissions do not bind root
    // An administrator's file the user may only read: its values show until
    // the user sets their own.
    TIniFile(Path("ro/a.ini")).WriteString(S, "CaminhoBD", "/srv/adm.fdb");
    chmod(Path("ro").c_str(), 0500);
    TOverlayIniFile somenteLeitura(Path("ro/a.ini"), Path("usuario/c.ini"));
    EXPECT_EQ(somenteLeitura.ReadString(S, "CaminhoBD", ""), "/srv/adm.fdb");
    somenteLeitura.WriteString(S, "CaminhoBD", "/home/u/meu.fdb");
    EXPECT_EQ(somenteLeitura.ReadString(S, "CaminhoBD", ""), "/home/u/meu.fdb");
    chmod(Path("ro").c_str(), 0700);
    EXPECT_EQ(TIniFile(Path("ro/a.ini")).ReadString(S, "CaminhoBD", ""), "/srv/adm.fdb");
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing) {
    const std::string path = Path("c.ini");
    // Each thread makes its own TIniFile, so nothing in the object can order the writes; they meet
    // only at the path.
    auto writer = [&](const char* section) {
        TIniFile ini(path);
        // Each call replaces the whole file. If two threads read the same text and then both
        // replaced it, the later one would drop the other's key, and a count below would fall
        // short of 10.
        for (int i = 0; i < 10; ++i) ini.WriteInteger(section, "k" + std::to_string(i), i);
    };
    std::thread t1(writer, "Um"), t2(writer, "Dois");
    // Both joins must come before the counts, and before path goes out of scope, since the lambda
    // holds it by reference.
    t1.join();
    t2.join();
    TIniFile ini(path);
    TStringList keys;
    ini.ReadSection("Um", keys);
    EXPECT_EQ(keys.Count(), 10);
    ini.ReadSection("Dois", keys);
    EXPECT_EQ(keys.Count(), 10);
}

// The last section ends its lines with LF alone and the others with CR LF, so parsing must accept
// both in one text.
const char* const CityTable =
    "[Provedores]\r\n"
    "Betha=1\r\n"
    "\r\n"
    "[4106902]\r\n"
    "Nome=Curitiba\r\n"
    "Provedor=ISSCuritiba\r\n"
    "Params=\"com aspas\"\r\n"
    "\r\n"
    "[3550308]\n"
    "Nome=São Paulo\n"
    "Provedor=SP\n";

TEST_F(IniFileTest, MemIniFileParsesAnEmbeddedTable) {
    TMemIniFile ini;
    // The object has no file name, so this text is all it holds.
    ini.SetText(CityTable);
    EXPECT_EQ(ini.ReadString("4106902", "provedor", ""), "ISSCuritiba");
    EXPECT_EQ(ini.ReadString("3550308", "Nome", ""), "São Paulo");
    EXPECT_EQ(ini.ReadString("4106902", "Params", ""), "\"com aspas\"");   // kept as written
    TStringList l;
    ini.ReadSections(l);
    EXPECT_EQ(l.ToVector(), (Lines{"Provedores", "4106902", "3550308"}));
    ini.ReadSectionValues("3550308", l);
    EXPECT_EQ(l.ToVector(), (Lines{"Nome=São Paulo", "Provedor=SP"}));
    EXPECT_EQ(l.Values("Provedor"), "SP");
    ini.WriteString("4106902", "Provedor", "Betha");
    ini.GetStrings(l);
    // Index 5 counts every line from 0, blanks and headers included: [Provedores], Betha=1, an
    // empty line, [4106902], Nome, then Provedor.
    EXPECT_EQ(l[5], "Provedor=Betha");
    TMemIniFile copy;
    copy.SetStrings(l);
    EXPECT_EQ(copy.ReadString("4106902", "Provedor", ""), "Betha");
    // Passing through a list of lines and back gives the same text, even though the table began
    // with mixed line ends.
    EXPECT_EQ(copy.Text(), ini.Text());
    EXPECT_THROW(ini.UpdateFile(), EIniFileException);   // no file name
    // The switch applies to the document already loaded, with no need to set the text again.
    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.ReadString("provedores", "betha", "-"), "-");
    EXPECT_EQ(ini.ReadString("Provedores", "Betha", "-"), "1");
}

TEST_F(IniFileTest, MemIniFileWritesOnlyOnUpdateFile) {
    const std::string path = Path("sub/mem.ini");
    TMemIniFile mem(path);
    mem.WriteString("Ações", "Último", "ção");
    EXPECT_FALSE(FileExists(path));
    TIniFile direct(path);
    // The direct reader still finds no file: the change exists only in mem until UpdateFile.
    EXPECT_EQ(direct.ReadString("Ações", "Último", "-"), "-");
    mem.UpdateFile();
    EXPECT_EQ(direct.ReadString("AÇÕES", "ÚLTIMO", "-"), "ção");
    EXPECT_EQ(ReadFileBytes(path), "[A\xE7\xF5" "es]\r\n\xDAltimo=\xE7\xE3o\r\n");
    direct.WriteString("Ações", "Outro", "1");
    EXPECT_FALSE(mem.ValueExists("Ações", "Outro"));   // the memory copy is not re-read
    TMemIniFile again(path);
    EXPECT_TRUE(again.ValueExists("Ações", "Outro"));
    // Renaming to the same path with reload set serves as a re-read, and picks up the key the
    // direct object wrote.
    mem.Rename(path, true);
    EXPECT_TRUE(mem.ValueExists("Ações", "Outro"));
    mem.Clear();
    EXPECT_EQ(mem.Text(), "");

    // A UTF-8 file with a BOM stays so.
    WriteFileBytes(Path("bom.ini"), "\xEF\xBB\xBF[a]\nb=ç\n");
    TMemIniFile bom(Path("bom.ini"));
    EXPECT_EQ(bom.ReadString("A", "B", ""), "ç");
    bom.WriteString("a", "c", "1");
    bom.UpdateFile();
    EXPECT_EQ(ReadFileBytes(Path("bom.ini")), "\xEF\xBB\xBF[a]\r\nb=ç\r\nc=1\r\n");
}

// Read once, by TIniFile's rules: a layout asked key by key costs one read.
TEST_F(IniFileTest, SnapshotReadsAsTIniFileOnceAndWritesNothing) {
    const std::string path = Path("modelo.ini");
    WriteFileBytes(path, "[Item]\r\nX=12\r\nMascara=\"##,##\"\r\n");
    // The snapshot is taken on this line; it has to come before the file is rewritten below for
    // the test to tell the two apart.
    const TSnapshotIniFile foto(path);
    const TIniFile direto(path);
    EXPECT_EQ(foto.ReadInteger("ITEM", "x", 0), 12);
    // Comparing with a live TIniFile ties the two classes to one quote rule, and the next line
    // pins down the value itself.
    EXPECT_EQ(foto.ReadString("Item", "Mascara", ""), direto.ReadString("Item", "Mascara", ""));
    EXPECT_EQ(foto.ReadString("Item", "Mascara", ""), "##,##");
    WriteFileBytes(path, "[Item]\r\nX=99\r\n");
    EXPECT_EQ(foto.ReadInteger("Item", "X", 0), 12) << "the file is not read again";
    // A second snapshot, made after the rewrite, is the one asked to write; the file must still
    // hold X=99 once the change is refused.
    TSnapshotIniFile gravar(path);
    EXPECT_THROW(gravar.WriteInteger("Item", "X", 1), EIniFileException);
    EXPECT_EQ(ReadFileBytes(path), "[Item]\r\nX=99\r\n");
    // A file that is not there reads as empty, as with TIniFile.
    const TSnapshotIniFile falta(Path("nao/existe.ini"));
    EXPECT_EQ(falta.ReadInteger("Item", "X", 7), 7);
    // Neither making the snapshot nor reading from it may create the file or its folder.
    EXPECT_FALSE(FileExists(Path("nao/existe.ini")));
}

}  // namespace
