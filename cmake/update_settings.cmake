# Where the internet update looks. The defaults are reserved for examples, and lead nowhere.
set(ZELT_FIRST_UPDATE_HOST update.zelt.example CACHE STRING "The update server")
set(ZELT_SECOND_UPDATE_HOST mirror.zelt.example CACHE STRING
  "The update server while FTMActiveFlag is set and not 1")
set(ZELT_PUBLIC_DNS 192.0.2.53 CACHE STRING "The DNS server after DHCP, and after a time-out")

string(REPLACE . , dns_bytes ${ZELT_PUBLIC_DNS})
set_property(SOURCE net/update_settings.cpp PROPERTY COMPILE_DEFINITIONS
  ZELT_FIRST_UPDATE_HOST="${ZELT_FIRST_UPDATE_HOST}"
  ZELT_SECOND_UPDATE_HOST="${ZELT_SECOND_UPDATE_HOST}"
  ZELT_PUBLIC_DNS_BYTES=${dns_bytes})

# Locks the keyboard while the flash is written. It keeps other drivers from lifting the lock by
# mistake, and guards nothing else.
set(ZELT_INPUT_LOCK_PASSWORD FlashLocked CACHE STRING "The keyboard lock's password, 11 characters")
set_property(SOURCE pages/flash/firmware_update.cpp PROPERTY COMPILE_DEFINITIONS
  ZELT_INPUT_LOCK_PASSWORD=u"${ZELT_INPUT_LOCK_PASSWORD}")
