// The index and the archive, through a stand-in for the board's HTTPS client.
#include "engine/base/text.h"
#include "platform/protocols/https_client.h"
#include "tests/net/host_archives.h"
#include "tests/net/network_test.h"

namespace {

class DownloadTest : public NetworkTest {
 protected:
  DownloadTest() {
    machine.handles.Install(client_.Get());
    gNetResolvedAddress = Ip("192.0.2.80");
    gNetHttpProtocol.HTTPInit(&gNetHttpProtocol, &context, {}, {});
    gNetDownloadProtocol.Context = context;
  }

  EFI_STATUS FetchIndex(std::string_view text, const char* path = "/board.idx") {
    body = TextBytes(text);
    return gNetHttpProtocol.HTTPGetIdx(&gNetHttpProtocol, context, "host.example", path);
  }
  EFI_STATUS Download(bool unzip = true) {
    return gNetDownloadProtocol.Download_File(&gNetDownloadProtocol, "host.example", "/a.zip",
                                              unzip, true, &rom, &romSize);
  }

  HTTP_CONTEXT* context = nullptr;
  std::string request;
  EFI_HTTP_STATUS_CODE code = HTTP_STATUS_200_OK;
  Bytes body;
  uint8_t* rom = nullptr;
  size_t romSize = 0;

 private:
  EFI_STATUS SendReceive(const EFI_HTTP_MESSAGE* asked, EFI_HTTP_MESSAGE* answer) {
    request = WideToAscii(asked->Data.Request->Url);
    for (const auto& [name, value] : std::span(asked->Headers, asked->HeaderCount)) {
      request += AsciiPrint("|%a=%a", name, value);
    }
    answer->Data.Response->StatusCode = code;
    answer->BodyLength = CopyBytes({static_cast<uint8_t*>(answer->Body), answer->BodyLength}, body);
    answer->HeaderCount = 1;
    return machine.pool.Give(BytesOf(EFI_HTTP_HEADER{"Server", "test"}), &answer->Headers);
  }

  sim::Interface<HTTPS_CLIENT_PROTOCOL> client_{{sim::kMethod<&DownloadTest::SendReceive>}, this};
};

std::string Entry(int version, std::string path) {
  return AsciiPrint("<version>\t%d\r\n<release-date> 24/12/2019\r\n<path> %a\r\n", version, path);
}

TEST_F(DownloadTest, TheIndexOffersTheFileOfItsHighestVersion) {
  const size_t mark = machine.pool.Mark();
  ASSERT_EQ(FetchIndex(Entry(1901, "\\a\\old.zip") + Entry(2001, "\\pub\\dir\\X.ZIP") +
                       Entry(1902, "\\a\\last.zip")),
            EFI_SUCCESS);
  EXPECT_EQ(request,
            "https://host.example/board.idx|HostIP=192.0.2.80|Accept=*/*"
            "|Connection=Keep-Alive|Host=host.example");
  ASSERT_EQ(context->IdexDataptr.size(), 3u);
  const auto& [name, version, year, month, day, path] = context->IdexDataptr.front();
  EXPECT_EQ(AsciiPrint("%d %s %s %d-%d-%d", version, path, name, year, month, day),
            "2001 \\pub\\dir X.ZIP 2019-12-24");
  EXPECT_THAT(machine.pool.LeakedSince(mark), IsEmpty());
}

TEST_F(DownloadTest, OnlyCompleteEntriesCount) {
  std::string twenty;
  for (int version = 1; version <= 20; ++version) twenty += Entry(version, "/a/b");
  const std::pair<std::string, const char*> cases[] = {
      {Entry(7, "/a/first") + Entry(7, "/a/last"), "7 /a last"},
      {Entry(7, "/a/slashes") + Entry(6, "\\b\\later"), "7 /a slashes"},
      {"<version>7\n<release-date>1/2/3\n<path>/a/bare\n", "7 /a bare"},
      {"<version>7\n<release-date>1/2/3\n<path>/unended", "7  unended"},
      {"<version> 9\r\n" + Entry(7, "/a/b") + Entry(8, "nowhere") + "<version> 10", "7 /a b"},
      {twenty + Entry(21, "/c/d"), "20 /a b"},
  };
  for (const auto& [text, expected] : cases) {
    ASSERT_EQ(FetchIndex(text), EFI_SUCCESS) << text;
    const IDX_RECORD& newest = context->IdexDataptr.front();
    EXPECT_EQ(AsciiPrint("%d %s %s", newest.Version, newest.ROMPath, newest.Name), expected);
  }
  for (const char* text : {"", "<html>", "<version> 2001\r\n<release-date> 1/2/3\r\n<pat"}) {
    EXPECT_EQ(FetchIndex(text), EFI_NOT_FOUND) << text;
  }
}

TEST_F(DownloadTest, RefusalsKeepTheirMeaning) {
  const std::string index = Entry(7, "/a/b");
  auto& download = gNetDownloadProtocol;
  for (const auto& [to, sizeTo] :
       {std::pair<uint8_t**, size_t*>{&rom, nullptr}, {nullptr, &romSize}}) {
    EXPECT_EQ(download.Download_File(&download, "host.example", "/a.zip", true, true, to, sizeTo),
              EFI_INVALID_PARAMETER);
  }
  EXPECT_EQ(download.Download_File(nullptr, "host.example", "/a.zip", true, true, &rom, &romSize),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(FetchIndex(index, std::string(128, '/').c_str()), EFI_INVALID_PARAMETER);
  EXPECT_THAT(request, IsEmpty());
  for (const auto& [answer, status] : {std::pair{HTTP_STATUS_202_ACCEPTED, EFI_SUCCESS},
                                       {HTTP_STATUS_404_NOT_FOUND, EFI_NOT_FOUND},
                                       {HTTP_STATUS_UNSUPPORTED_STATUS, EFI_INVALID_PARAMETER}}) {
    code = answer;
    EXPECT_EQ(FetchIndex(index), status);
  }
  machine.pool.FailLargerThan(1 << 20);
  EXPECT_EQ(FetchIndex(index), EFI_OUT_OF_RESOURCES);
}

TEST_F(DownloadTest, AGoodImageReplacesItsFileOnEveryUsbDrive) {
  sim::Drive& first = machine.AddUsbDrive();
  sim::Drive& second = machine.AddUsbDrive();
  sim::Drive& disk = machine.AddSataDrive();
  second.AddFile(u"BOARD.CAP", Bytes(9000, 1));
  body = TextBytes("no archive");
  EXPECT_EQ(Download(), EFI_CRC_ERROR);
  EXPECT_EQ(second.ReadFile(u"BOARD.CAP"), Bytes(9000, 1));

  const Bytes image = MakeFirmwareLikeImage(5000);
  body = MakeArchive("zip -q out.zip BOARD.CAP", image);
  ASSERT_EQ(Download(), EFI_SUCCESS);
  EXPECT_THAT(request, HasSubstr("|Accept=*/*|Accept-Encoding=gzip, deflate|Connection"));
  EXPECT_EQ(sim::ToBytes(rom, romSize), image);
  EXPECT_EQ(first.ReadFile(u"BOARD.CAP"), image);
  EXPECT_EQ(second.ReadFile(u"BOARD.CAP"), image);
  EXPECT_FALSE(disk.ReadFile(u"BOARD.CAP"));

  ASSERT_EQ(Download(false), EFI_SUCCESS);
  EXPECT_EQ(first.ReadFile(u"Download.zip"), body);
}

}  // namespace
